// The game under Wine's desktop: what its log says of a run, a start with a mesh missing, and the icons among
// its resources.

#include "GameRunTest.h"

#include <Support/MessageBoxText.win.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace tevrak::test;
using namespace tevrak::test::game;

namespace tevrak::test::game
{
    constexpr const char* kNoAudioDeviceLine =
        "The system has no audio output device, so the game plays without sound";

    // XAudio2's thread queues each buffer again as it ends, three deep, so the voice's queue never runs short:
    // a late buffer here is a miscount.
    const sAudioLog kAudioLog = {
        std::regex(R"(Sound plays through XAudio2 on ".+": 48000 Hz, 2 channels, 3 buffers of 480 frames)"),
        std::regex(kNoAudioDeviceLine),
        std::regex(R"(The audio output played [1-9]\d* buffers, 0 of them late \(underruns\))"),
        ""};

    // The whole log of a run with the run tests' settings and no audio device: the window was closed by the
    // game, not destroyed by the shut-down, which only removes its class.
    void ExpectTheLogOfARunQuitWithEscape(std::vector<std::string> lines, const std::string& description)
    {
        std::vector<std::string> expected = {"Opened log file \"tevrak.log\"", "Initialized time",
            "Registered main window class \"Halvi's Vantrel Main Window Class\""};
        expected.insert(expected.end(), kRunTestSettingsLog.begin(), kRunTestSettingsLog.end());
        expected.insert(expected.end(), {"Created main window \"Vantrel -- Direct3D\"",
            "Set main window resolution to 1280 x 960", "Vantrel was initialized",
            "The application was successfully initialized", kNoAudioDeviceLine, "Vantrel was cleaned up",
            "Unregistered main window class", "Closing log file"});
        // Before the game's start is done: the file this run is recorded in, named by its start time. The sound
        // device is looked for once the first frame is on the screen.
        const auto recording =
            std::find(expected.begin(), expected.end(), "Vantrel was initialized") - expected.begin();
        ASSERT_EQ(lines.size(), expected.size() + 1) << description;
        EXPECT_TRUE(std::regex_match(lines[recording],
            std::regex(R"(Recording this run in "replays/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.replay")")))
            << description;
        lines.erase(lines.begin() + recording);
        EXPECT_EQ(lines, expected) << description;
    }
}

// A device is there to be opened: the setting alone keeps it closed. (Linux has a case of its own for this.)
const sSoundRun kSoundOffRun = {"WithSoundOffInTheSettings", eAudioDevice::Recording, false, kSoundOff};
INSTANTIATE_TEST_SUITE_P(SoundOff, cGameSoundRunTest, ::testing::Values(kSoundOffRun),
                         [](const ::testing::TestParamInfo<sSoundRun>& run) { return std::string(run.param.name); });

TEST_F(cGameRunTest, WithAMeshMissingTheGameTellsTheUserAndExitsWithOne)
{
    AddData(TEVRAK_DATA_DIR);
    ASSERT_TRUE(std::filesystem::remove("data/Meshes/pillar.mesh"));
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const sDesktopWindow box = desktop.WaitForMessageBox(game);
    ASSERT_TRUE(box) << Describe();
    EXPECT_EQ(ReadMessageBoxText(box),
        "Initialization failed! (Check the log file for details.) This program will now exit.");
    ASSERT_EQ(PressUntilExit(desktop, game, box, "Return"), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Created main window \"Vantrel -- Direct3D\"",
                                           "The mesh data/Meshes/pillar.mesh couldn't be loaded",
                                           "Application initialization failed!", "Vantrel was cleaned up",
                                           "Unregistered main window class", "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
    EXPECT_FALSE(ContainsInOrder(lines, {"Vantrel was initialized"}));
}

TEST_F(cGameRunTest, TheDuelsWindowIsOfTheGamesOwnClass)
{
    AddData(TEVRAK_DATA_DIR);
    cGame game;
    const sDesktopWindow window = WaitForTheWindow(game, kStartTitle);
    ASSERT_TRUE(window);

    wchar_t className[256] = {};
    GetClassNameW(reinterpret_cast<HWND>(window.id), className, 256);
    EXPECT_STREQ(className, L"Halvi's Vantrel Main Window Class");
    ASSERT_EQ(PressUntilExit(desktop, game, window, "Escape"), 0) << Describe();
}

TEST(GameResourceTest, IconGroups101To104ShowTheGamesPicture)
{
    const HMODULE program = LoadLibraryExW(std::filesystem::path(HostPath(VANTREL_GAME_PATH)).c_str(), nullptr,
        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr);
    for (const WORD id : {101, 102, 103, 104})
    {
        const auto icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0));
        ASSERT_NE(icon, nullptr) << id;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << id;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = 32;
        format.bmiHeader.biHeight = -32;  // top-down
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::array<uint32_t, 32 * 32> pixels{};
        const HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDIBits(screen, info.hbmColor, 0, 32, pixels.data(), &format, DIB_RGB_COLORS), 32) << id;
        ReleaseDC(nullptr, screen);
        // Red where the blades cross, the dark tile beside them, nothing in the cut-off corner.
        EXPECT_EQ(pixels[15 * 32 + 15], 0xFFC03030u) << id;
        EXPECT_EQ(pixels[3 * 32 + 3], 0xFF1A2440u) << id;
        EXPECT_EQ(pixels[0] >> 24, 0u) << id;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(program);
}
