#include "UserOutput.h"

#include "UserOutput.internal.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>

namespace tevrak::UserOutput
{
    namespace
    {
        constexpr int kBufferSize = 512;

        std::atomic<Platform::sWindow*> s_messageBoxOwner{nullptr};

        // Made on first use and never destroyed (see the log's line lock).
        std::mutex& SinkMutex()
        {
            alignas(std::mutex) static unsigned char s_storage[sizeof(std::mutex)];
            static std::mutex* const s_mutex = new (s_storage) std::mutex;
            return *s_mutex;
        }
        fMessageSink s_sink = nullptr;
        void* s_sinkUserData = nullptr;
    }

    void ShowMessage(const char* const format, ...)
    {
        char buffer[kBufferSize];
        va_list arguments;
        va_start(arguments, format);
        const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
        va_end(arguments);

        // Room for the fixed words, a length and the whole buffer, so nothing of the cut-off message is lost.
        char text[kBufferSize + 256];
        if (length < 0)
        {
            std::snprintf(text, sizeof(text), "ENCODING ERROR! Unformatted message was:\n\t%s", format);
        }
        else if (length >= kBufferSize)
        {
            std::snprintf(text, sizeof(text),
                          "FORMATTING ERROR! (The internal user output buffer of size %d was not big enough to hold "
                          "the formatted message of length %d.) Cut-off message is:\n\t%s",
                          kBufferSize, length + 1, buffer);
        }
        else
        {
            std::snprintf(text, sizeof(text), "%s", buffer);
        }

        // Standard error keeps the text where no box can be shown (no display) and for whoever reads the console.
        std::fprintf(stderr, "%s: %s\n", kCaption, text);
        std::fflush(stderr);

        fMessageSink sink;
        void* sinkUserData;
        {
            const std::lock_guard lock(SinkMutex());
            sink = s_sink;
            sinkUserData = s_sinkUserData;
        }
        if (sink != nullptr)
        {
            sink(kCaption, text, sinkUserData);
        }
        else
        {
            Internal::ShowBox(s_messageBoxOwner.load(), kCaption, text);
        }
    }

    void SetMessageBoxOwner(Platform::sWindow* const owner)
    {
        s_messageBoxOwner.store(owner);
    }

    Platform::sWindow* GetMessageBoxOwner()
    {
        return s_messageBoxOwner.load();
    }

    void SetMessageSink(const fMessageSink sink, void* const userData)
    {
        const std::lock_guard lock(SinkMutex());
        s_sink = sink;
        s_sinkUserData = userData;
    }
}
