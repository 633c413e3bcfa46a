#pragma once

#include <UserOutput/UserOutput.h>

#include <string>
#include <vector>

namespace tevrak::test
{
    // While it lives, the texts that would be shown to the user in message boxes are kept here instead.
    class cShownMessages
    {
    public:
        cShownMessages() { UserOutput::SetMessageSink(&Record, this); }
        ~cShownMessages() { UserOutput::SetMessageSink(nullptr, nullptr); }
        cShownMessages(const cShownMessages&) = delete;
        cShownMessages& operator=(const cShownMessages&) = delete;

        std::vector<std::string> texts;

    private:
        static void Record(const char*, const char* text, void* userData)
        {
            static_cast<cShownMessages*>(userData)->texts.push_back(text);
        }
    };
}
