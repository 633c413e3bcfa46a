/*
 * Prepares what CreateProcessW needs to start a child with captured output: one command line, two
 * inheritable files and the start-up record that hands them over. Arguments are widened from UTF-8
 * first and quoted after, then joined with spaces. The caller owns the file handles and closes
 * them.
 */
#include "CommandLine.win.h"

namespace tevrak::tools
{
    namespace
    {
        std::wstring Quoted(const std::wstring& argument)
        {
            std::wstring quoted = L"\"";
            size_t backslashes = 0;
            for (const wchar_t c : argument)
            {
                if (c == L'\\')
                {
                    ++backslashes;
                    continue;
                }
                // Backslashes are special only before a quote, so their number is held back until
                // the next character is known. One backslash before a quote becomes three, two for
                // itself and one to escape the quote; one before a letter stays one.
                quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
                backslashes = 0;
                quoted += c;
            }
            quoted.append(backslashes * 2, L'\\');
            return quoted + L"\"";
        }
    }

    std::wstring Widened(const std::string& text)
    {
        // The length is passed explicitly, so the size counts no terminator; an empty text gives 0
        // and an empty result.
        const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(size), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
        return wide;
    }

    std::wstring CommandLineOf(const std::vector<std::string>& arguments)
    {
        std::wstring line;
        for (const std::string& argument : arguments)
        {
            line += (line.empty() ? L"" : L" ") + Quoted(Widened(argument));
        }
        return line;
    }

    HANDLE CreateOutputFile(const wchar_t* path)
    {
        // TRUE makes the handle inheritable, without which the child couldn't write to it.
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), nullptr, TRUE};
        // Wine may close the child's copy of the handle a moment after the child is seen to end: sharing
        // deletion lets the caller remove the file at once all the same.
        return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &attributes,
            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    STARTUPINFOW StartupWithOutputs(const HANDLE output, const HANDLE errors)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = errors;
        return startup;
    }
}
