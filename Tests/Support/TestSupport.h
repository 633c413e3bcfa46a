#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace tevrak::test
{
    // A fresh temporary folder made the working directory for the lifetime of the object, so that
    // "tevrak.log", "settings.ini" and relative "data/..." paths of one test never meet another's.
    class cScopedWorkingDirectory
    {
    public:
        cScopedWorkingDirectory()
        {
            m_previous = std::filesystem::current_path();
            // create_directory tells whether it made the folder, so a name that exists is never shared.
            std::random_device seed;
            std::mt19937_64 random(seed());
            do
            {
                m_path = std::filesystem::temp_directory_path() / ("tevrak-test-" + std::to_string(random()));
            } while (!std::filesystem::create_directory(m_path));
            std::filesystem::current_path(m_path);
        }
        ~cScopedWorkingDirectory()
        {
            std::error_code ignored;
            std::filesystem::current_path(m_previous, ignored);
            std::filesystem::remove_all(m_path, ignored);
        }
        cScopedWorkingDirectory(const cScopedWorkingDirectory&) = delete;
        cScopedWorkingDirectory& operator=(const cScopedWorkingDirectory&) = delete;

        const std::filesystem::path& Path() const { return m_path; }

    private:
        std::filesystem::path m_previous;
        std::filesystem::path m_path;
    };

    inline std::string ReadWholeFile(const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream contents;
        contents << stream.rdbuf();
        return contents.str();
    }

    inline void WriteWholeFile(const std::filesystem::path& path, const std::string& contents)
    {
        if (path.has_parent_path())
        {
            std::filesystem::create_directories(path.parent_path());
        }
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream << contents;
    }

    // Lines end with "\n" or, as text files written on Windows do, with "\r\n"; neither is kept.
    inline std::vector<std::string> SplitLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);)
        {
            if (!line.empty() && line.back() == '\r')
            {
                line.pop_back();
            }
            lines.push_back(line);
        }
        return lines;
    }

    // True when the expected lines appear among the lines in this order, others possibly between them.
    inline bool ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
    {
        size_t next = 0;
        for (const std::string& line : lines)
        {
            if (next < expected.size() && line == expected[next])
            {
                ++next;
            }
        }
        return next == expected.size();
    }
}
