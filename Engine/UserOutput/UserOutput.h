#pragma once

#include <Platform/sWindow.h>

namespace tevrak::UserOutput
{
    // Shows a modal box captioned "Message to User", owned by the message-box owner while there is one,
    // and returns when the user has closed it. Writes nothing to the log.
    void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

    void SetMessageBoxOwner(Platform::sWindow* owner);
    Platform::sWindow* GetMessageBoxOwner();

    // Test seam: while a sink is set, the final text goes to it instead of a box (and standard error).
    using fMessageSink = void (*)(const char* caption, const char* text, void* userData);
    void SetMessageSink(fMessageSink sink, void* userData);

    inline constexpr const char* kCaption = "Message to User";
}
