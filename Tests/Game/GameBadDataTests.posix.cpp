// The game fed bad data, one spoiled file a run: each data file kind truncated, oversized, zero-filled,
// bit-flipped, missing, a folder, unreadable and a pipe nobody writes to; and settings.ini binary, precompiled,
// endless, enormous, deeply nested and malformed. A bad data file stops the start with its loader's message
// and exit code 1; the icon and the font are optional (without the font the log says the game plays on without
// text) and bad settings fall back to the defaults, so those runs start and are closed. No run may crash or hang, and every log is whole.

#include "GameChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace
{
    enum class eSpoil
    {
        Truncated,
        Oversized,
        ZeroFilled,
        BitFlipped,
        Missing,
        Folder,
        Unreadable,
        Pipe,
        BinarySettings,
        PrecompiledSettings,
        EndlessSettings,
        EnormousSettings,
        NestedSettings,
        GreedySettings,
        MalformedSettings,
    };
    constexpr const char* kSpoilNames[] = {"Truncated", "Oversized", "ZeroFilled", "BitFlipped", "Missing",
        "Folder", "Unreadable", "Pipe", "Binary", "Precompiled", "Endless", "Enormous", "DeeplyNested", "Greedy",
        "Malformed"};
    constexpr int kFileSpoilCount = 8;

    // Escapes a text for use inside a regular expression.
    std::string Literal(const std::string& text)
    {
        static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        return std::regex_replace(text, special, R"(\$&)");
    }

    struct sKind
    {
        const char* name;
        const char* path;
        // The one bit flipped lies in a field the loader checks.
        size_t flipOffset;
        unsigned char flipMask;
        // How the loader reports a file it couldn't read: "%" stands for the reader's message. Null where a bad
        // file doesn't stop the start.
        const char* readFailure;
        // The log line (a regular expression) for a truncated, oversized, zero-filled and bit-flipped file.
        const char* contentFaults[4];
        // For an optional file: the line that says what the game does without it, if any.
        const char* playsOnLine = nullptr;
    };

    // The driver refuses a spoiled shader when it compiles it, or, where what is left still compiles (a
    // shader cut off after a whole function), when it links it with the other.
    constexpr const char* kShaderFault = R"(OpenGL failed to (create the shader data/Shaders/Vertex/standard\.shader|)"
                                         R"(link the shaders data/Shaders/Vertex/standard\.shader and )"
                                         R"(data/Shaders/Fragment/standard\.shader): .+)";

    const sKind kKinds[] = {
        {"Mesh", "data/Meshes/floor.mesh", 1, 0x80, "The mesh file data/Meshes/floor\\.mesh couldn't be loaded: %",
            {R"(The mesh file data/Meshes/floor\.mesh is \d+ bytes, but it says that it has \d+ vertices and \d+ )"
             R"(indices \(which would be \d+ bytes\))",
                R"(The mesh file data/Meshes/floor\.mesh is \d+ bytes, but it says that it has \d+ vertices and )"
                R"(\d+ indices \(which would be \d+ bytes\))",
                R"(The mesh file data/Meshes/floor\.mesh is \d+ bytes, but it says that it has 0 vertices and 0 )"
                R"(indices \(which would be 4 bytes\))",
                R"(The mesh file data/Meshes/floor\.mesh is \d+ bytes, but it says that it has \d+ vertices and )"
                R"(\d+ indices \(which would be \d+ bytes\))"}},
        {"Shader", "data/Shaders/Vertex/standard.shader", 0, 0x01,
            "Failed to load shader from file data/Shaders/Vertex/standard\\.shader: %",
            {kShaderFault, kShaderFault, kShaderFault, kShaderFault}},
        {"InputBuffer", "data/InputBuffers/combat.inputbuffer", 6, 0x80,
            "The input buffer file data/InputBuffers/combat\\.inputbuffer couldn't be loaded: %",
            {R"(The input buffer file data/InputBuffers/combat\.inputbuffer is \d+ bytes and says that it has \d+ )"
             R"(inputs, which doesn't match)",
                R"(The input buffer file data/InputBuffers/combat\.inputbuffer is \d+ bytes and says that it has )"
                R"(\d+ inputs, which doesn't match)",
                R"(The input buffer file data/InputBuffers/combat\.inputbuffer is \d+ bytes and says that it has )"
                R"(0 inputs, which doesn't match)",
                R"(The input buffer file data/InputBuffers/combat\.inputbuffer is \d+ bytes and says that it has )"
                R"(\d+ inputs, which doesn't match)"}},
        {"KeyBindings", "data/Input/duel.input", 0, 0x01, "The key bindings couldn't be loaded: %",
            {R"(The key bindings couldn't be loaded: Truncated .+)",
                R"(The key bindings couldn't be loaded: Unexpected trailing data in input asset)",
                R"(The key bindings couldn't be loaded: Not an input asset \(invalid magic\))",
                R"(The key bindings couldn't be loaded: Not an input asset \(invalid magic\))"}},
        {"Icon", "data/Icons/101.bmp", 0, 0x01, nullptr, {nullptr, nullptr, nullptr, nullptr}},
        {"Font", "data/Fonts/vantrel.font", 0, 0x01, nullptr, {nullptr, nullptr, nullptr, nullptr},
            "The game plays on without text in the window"},
    };

    struct sBadData
    {
        std::string name;
        const char* path;
        eSpoil spoil;
        size_t flipOffset = 0;
        unsigned char flipMask = 0;
        int exitCode = 0;
        std::string expectedLine;  // a regular expression for one whole log line; empty for none
    };

    std::string ReadFailureText(const eSpoil spoil, const std::string& path)
    {
        const std::string open = "The system failed to open the file \"" + path + "\" for reading: ";
        switch (spoil)
        {
        case eSpoil::Missing:
            return open + "No such file or directory";
        case eSpoil::Folder:
            return open + "Is a directory";
        case eSpoil::Unreadable:
            return open + "Permission denied";
        default:
            return "The system failed to get the size of the file \"" + path + "\": Illegal seek";
        }
    }

    std::vector<sBadData> MakeCases()
    {
        std::vector<sBadData> cases;
        for (const sKind& kind : kKinds)
        {
            for (int i = 0; i < kFileSpoilCount; ++i)
            {
                sBadData data{std::string(kind.name) + "_" + kSpoilNames[i], kind.path, static_cast<eSpoil>(i),
                    kind.flipOffset, kind.flipMask, 0, {}};
                if (kind.readFailure == nullptr)
                {
                    data.expectedLine = kind.playsOnLine != nullptr ? Literal(kind.playsOnLine) : "";
                    cases.push_back(data);
                    continue;
                }
                data.exitCode = 1;
                if (i < 4)
                {
                    data.expectedLine = kind.contentFaults[i];
                }
                else
                {
                    const std::string failure = kind.readFailure;
                    const size_t at = failure.find('%');
                    data.expectedLine = failure.substr(0, at) + Literal(ReadFailureText(data.spoil, kind.path)) +
                                        failure.substr(at + 1);
                }
                cases.push_back(data);
            }
        }
        // Bad settings are reported and the defaults are used; the game starts.
        const std::string settings = R"(settings\.ini)";
        cases.push_back({"Settings_Binary", "settings.ini", eSpoil::BinarySettings, 0, 0, 0,
            "Syntax error in the user settings file \"" + settings + "\": .+"});
        cases.push_back({"Settings_Precompiled", "settings.ini", eSpoil::PrecompiledSettings, 0, 0, 0,
            "Syntax error in the user settings file \"" + settings + R"(": attempt to load a binary chunk \(mode is 't'\))"});
        cases.push_back({"Settings_Endless", "settings.ini", eSpoil::EndlessSettings, 0, 0, 0,
            "Error in the user settings file \"" + settings + "\": " + settings +
                R"(:1: the file ran for more than \d+ instructions without finishing)"});
        cases.push_back({"Settings_Enormous", "settings.ini", eSpoil::EnormousSettings, 0, 0, 0,
            "User settings defined resolution height of 720"});
        cases.push_back({"Settings_DeeplyNested", "settings.ini", eSpoil::NestedSettings, 0, 0, 0,
            "Error loading the user settings file \"" + settings + "\": C stack overflow"});
        cases.push_back({"Settings_Greedy", "settings.ini", eSpoil::GreedySettings, 0, 0, 0,
            "Error processing the user settings file \"" + settings + "\": not enough memory"});
        cases.push_back({"Settings_Pipe", "settings.ini", eSpoil::Pipe, 0, 0, 0,
            "Error opening or reading the user settings file \"" + settings +
                "\" even though it exists: it is not a regular file"});
        cases.push_back({"Settings_Malformed", "settings.ini", eSpoil::MalformedSettings, 0, 0, 0,
            "Syntax error in the user settings file \"" + settings + "\": " + settings +
                ":2: unexpected symbol near '='"});
        return cases;
    }

    // Names the case in the test's output instead of dumping its bytes.
    void PrintTo(const sBadData& data, std::ostream* stream)
    {
        *stream << data.name;
    }

    std::string MakeSettings(const eSpoil spoil)
    {
        switch (spoil)
        {
        case eSpoil::BinarySettings:
        {
            // Bytes of a fixed pseudo-random sequence, none of them the escape that marks a precompiled chunk.
            std::string bytes(4096, '\0');
            uint32_t state = 12345;
            for (char& byte : bytes)
            {
                state = state * 1103515245u + 12345u;
                byte = static_cast<char>((state >> 16) & 0xFF);
            }
            bytes[0] = '\x01';
            return bytes;
        }
        case eSpoil::PrecompiledSettings:
            // The header of a chunk precompiled by Lua 5.4's luac, then a little of a body.
            return std::string("\x1bLua\x54\x00\x19\x93\r\n\x1a\n\x04\x08\x08", 15) + std::string(64, '\x01');
        case eSpoil::EndlessSettings:
            return "while true do end\n";
        case eSpoil::EnormousSettings:
        {
            // About 24 MB of assignments before the settings that count.
            std::string text;
            const std::string line = "padding = 123456789 -- a line to make the file enormous\n";
            text.reserve(line.size() * 420000 + 64);
            for (int i = 0; i < 420000; ++i)
            {
                text += line;
            }
            return text + "resolutionWidth = 960\nresolutionHeight = 720\n";
        }
        case eSpoil::NestedSettings:
            return "resolutionWidth = " + std::string(100000, '{') + std::string(100000, '}') + "\n";
        case eSpoil::GreedySettings:
            // Doubles a string until it would need a terabyte.
            return "local text = \"x\"\nfor i = 1, 40 do text = text .. text end\n";
        default:
            return "resolutionWidth = 1024\nresolutionHeight = = 768\n";
        }
    }

    class cBadDataTest : public cDesktopTest, public ::testing::WithParamInterface<sBadData>
    {
    protected:
        // Spoils the file as the case says; false when this run can't make it so.
        static bool Spoil(const sBadData& data, std::string& why)
        {
            const std::filesystem::path path = data.path;
            const std::string contents = ReadWholeFile(path);
            switch (data.spoil)
            {
            case eSpoil::Truncated:
                WriteWholeFile(path, contents.substr(0, contents.size() / 2));
                return true;
            case eSpoil::Oversized:
                // Letters, not bytes a text reader might skip: a shader with them appended can't compile.
                WriteWholeFile(path, contents + std::string(65536, 'Z'));
                return true;
            case eSpoil::ZeroFilled:
                WriteWholeFile(path, std::string(contents.size(), '\0'));
                return true;
            case eSpoil::BitFlipped:
            {
                std::string flipped = contents;
                flipped.at(data.flipOffset) = static_cast<char>(flipped.at(data.flipOffset) ^ data.flipMask);
                WriteWholeFile(path, flipped);
                return true;
            }
            case eSpoil::Missing:
                std::filesystem::remove(path);
                return true;
            case eSpoil::Folder:
                std::filesystem::remove(path);
                std::filesystem::create_directory(path);
                return true;
            case eSpoil::Unreadable:
            {
                chmod(data.path, 0);
                // Root reads whatever the mode says.
                const int file = open(data.path, O_RDONLY);
                if (file >= 0)
                {
                    close(file);
                    why = "an unreadable file can't be made here (the test runs as root)";
                    return false;
                }
                return true;
            }
            case eSpoil::Pipe:
                std::filesystem::remove(path);
                return mkfifo(data.path, 0644) == 0;
            default:
                WriteWholeFile(path, MakeSettings(data.spoil));
                return true;
            }
        }
    };
}

TEST_P(cBadDataTest, TheGameReportsItAndEndsWithItsExitCodeAndAWholeLog)
{
    const sBadData& data = GetParam();
    std::filesystem::copy(TEVRAK_DATA_DIR, "data", std::filesystem::copy_options::recursive);
    std::string why;
    if (!Spoil(data, why))
    {
        GTEST_SKIP() << why;
    }

    cGame game;
    ASSERT_TRUE(game.IsStarted());
    int code = kTimedOut;
    if (data.exitCode == 0)
    {
        const sDesktopWindow window = desktop.WaitForWindow(game, kStartTitle);
        ASSERT_TRUE(window) << Describe();
        desktop.PressCloseButton(window);
        code = game.WaitForExit(kEndTimeLimit);
    }
    else
    {
        code = DismissFailureBox(desktop, game);
    }
    ASSERT_EQ(code, data.exitCode) << Describe();

    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(IsWholeLog(lines)) << Describe();
    EXPECT_TRUE(ContainsInOrder(lines, {data.exitCode == 0 ? "The application was successfully initialized"
                                                            : "Application initialization failed!"}))
        << Describe();
    if (!data.expectedLine.empty())
    {
        const std::regex expected(data.expectedLine);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
            [&](const std::string& line) { return std::regex_match(line, expected); }))
            << "no line matches: " << data.expectedLine << "\n" << Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, cBadDataTest, ::testing::ValuesIn(MakeCases()),
    [](const ::testing::TestParamInfo<sBadData>& each) { return each.param.name; });
