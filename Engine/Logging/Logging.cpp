#include "Logging.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>

namespace tevrak::Logging
{
    namespace
    {
        constexpr int kBufferSize = 512;

        // The stream lives in raw storage so that the exit step can destroy it and a late message can
        // build it again in the same place.
        alignas(std::ofstream) unsigned char s_streamStorage[sizeof(std::ofstream)];
        bool s_hasBeenOpened = false;
        bool s_isStreamDestroyed = true;
        cResult s_cleanUpResult = Results::Undefined;
        // Set once the stream has been rebuilt after the exit step. The clean-up registered then may never run
        // (mingw-w64's run time accepts an at-exit function while it is running them, but never calls it), so
        // from then on each line goes to the file at once and none is lost if the process ends with it open.
        bool s_isRebuiltAtExit = false;

        // One lock around each whole line, so two threads never split a line from its line break. It is made
        // on first use and never destroyed: lines may come from other objects' constructors and destructors,
        // and a mutex is not constant-initialised with every threads library (mingw's is not).
        std::mutex& LineMutex()
        {
            alignas(std::mutex) static unsigned char s_storage[sizeof(std::mutex)];
            static std::mutex* const s_mutex = new (s_storage) std::mutex;
            return *s_mutex;
        }

        std::ofstream& Stream() { return *std::launder(reinterpret_cast<std::ofstream*>(s_streamStorage)); }

        bool WriteTextLocked(const char* text)
        {
            Stream() << text << '\n';
            return Stream().good();
        }

        void CleanUpLocked()
        {
            auto& stream = Stream();
            if (!stream.is_open())
            {
                s_cleanUpResult = Results::Success;
                return;
            }
            WriteTextLocked("Closing log file");
            stream.flush();
            stream.close();
            if (stream.is_open())
            {
                s_cleanUpResult = Results::Failure;
                WriteTextLocked("Error: Log file did not close");
                stream.flush();
            }
            else
            {
                s_cleanUpResult = Results::Success;
            }
        }

        void CleanUpAtExit()
        {
            CleanUp();
        }

        // Opening allocates the stream's buffer, and the standard library throws when that fails: the log then
        // fails to open like any other, and the next line tries again.
        bool OpenStream(std::ofstream& stream, const std::ios::openmode mode)
        {
            try
            {
                stream.open(kFileName, mode);
            }
            catch (const std::bad_alloc&)
            {
                // The file may be open already, without the buffer it needs to take any text.
                stream.close();
                stream.clear();
                return false;
            }
            return stream.is_open();
        }

        cResult OpenAndAnnounceLocked(std::ios::openmode mode, const char* announcement)
        {
            auto& stream = Stream();
            stream.clear();
            if (!OpenStream(stream, mode))
            {
                return Results::Failure;
            }
            WriteTextLocked(announcement);
            stream.flush();
            return Results::Success;
        }

        cResult InitializeLocked()
        {
            if (s_isStreamDestroyed)
            {
                new (s_streamStorage) std::ofstream();
                if (std::atexit(&CleanUpAtExit) != 0)
                {
                    CleanUpLocked();
                    return Results::Failure;
                }
                s_isStreamDestroyed = false;
                s_isRebuiltAtExit = true;
                return OpenAndAnnounceLocked(std::ios::out | std::ios::app,
                                             "Re-opened log file after it had been destroyed");
            }
            if (Stream().is_open())
            {
                return Results::Success;
            }
            if (s_hasBeenOpened)
            {
                return OpenAndAnnounceLocked(std::ios::out | std::ios::app, "Re-opened log file");
            }
            auto& stream = Stream();
            stream.clear();
            if (!OpenStream(stream, std::ios::out | std::ios::trunc))
            {
                return Results::Failure;
            }
            s_hasBeenOpened = true;
            char announcement[kBufferSize];
            std::snprintf(announcement, sizeof(announcement), "Opened log file \"%s\"", kFileName);
            WriteTextLocked(announcement);
            stream.flush();
            return Results::Success;
        }

        cResult WriteLine(bool flush, const char* format, va_list arguments)
        {
            char buffer[kBufferSize];
            const int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
            const bool isEncodingError = length < 0;
            const bool isTooLong = !isEncodingError && length >= kBufferSize;

            const std::lock_guard lock(LineMutex());
            cResult result = InitializeLocked();
            if (result.IsSuccess())
            {
                auto& stream = Stream();
                if (isEncodingError)
                {
                    stream << "ENCODING ERROR! Unformatted message was:\n\t" << format;
                }
                else if (isTooLong)
                {
                    stream << "FORMATTING ERROR! (The internal logging buffer of size " << kBufferSize
                           << " was not big enough to hold the formatted message of length " << (length + 1)
                           << ".) Cut-off message is:\n\t" << buffer;
                }
                else
                {
                    stream << buffer;
                }
                stream << '\n';
                if (!stream.good())
                {
                    result = Results::Failure;
                }
            }
            if (isEncodingError || isTooLong)
            {
                result = Results::Failure;
            }
            if ((flush || s_isRebuiltAtExit) && !s_isStreamDestroyed)
            {
                Stream().flush();
            }
            return result;
        }

        // Built before any other static object, so destroyed after all of them: the log is the last
        // thing to go, and a message written later still rebuilds it.
        struct sExitStep
        {
            sExitStep()
            {
                new (s_streamStorage) std::ofstream();
                s_isStreamDestroyed = false;
            }
            ~sExitStep()
            {
                const std::lock_guard lock(LineMutex());
                CleanUpLocked();
                s_isStreamDestroyed = true;
                Stream().~basic_ofstream();
            }
        };
        __attribute__((init_priority(101))) sExitStep s_exitStep;
    }

    cResult Initialize()
    {
        const std::lock_guard lock(LineMutex());
        return InitializeLocked();
    }

    cResult WriteMessage(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        const cResult result = WriteLine(false, format, arguments);
        va_end(arguments);
        return result;
    }

    cResult WriteError(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        const cResult result = WriteLine(true, format, arguments);
        va_end(arguments);
        return result;
    }

    void CleanUp()
    {
        const std::lock_guard lock(LineMutex());
        if (!s_isStreamDestroyed)
        {
            CleanUpLocked();
        }
        else
        {
            s_cleanUpResult = Results::Success;
        }
    }

    cResult GetCleanUpResult()
    {
        const std::lock_guard lock(LineMutex());
        return s_cleanUpResult;
    }
}
