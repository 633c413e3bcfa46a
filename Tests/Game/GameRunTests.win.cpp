// The game itself, run as a child process on the desktop from a folder that holds a copy of the built data:
// its log, its exit code, its window title, the picture in its window, its icons and real key presses. A child
// that hangs is ended and fails the test.

#include "GameScene.h"

#include <Support/ChildProcess.win.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using tevrak::test::cChildProcess;
using tevrak::test::ContainsInOrder;
using tevrak::test::kTimedOut;
using tevrak::test::ReadWholeFile;
using tevrak::test::sPixel;
using tevrak::test::SplitLines;
using namespace tevrak::test::scene;

namespace
{
    constexpr auto kTimeLimit = tevrak::test::kChildTimeLimit;
    constexpr auto kRetryTime = std::chrono::seconds(3);
    constexpr wchar_t kClassName[] = L"Halvi's Vantrel Main Window Class";

    const std::string kStartTitle = "Vantrel  |  You 0 - 0 Enemy  |  Layout A: A/D move, J light, K heavy, L dodge, "
                                    "Space jump  |  Tab: swap layout  R: restart";

    // The build's paths are the host's; under Wine the host's root is drive Z:.
    std::string HostPath(const std::string& path)
    {
        return path.rfind('/', 0) == 0 ? "Z:" + path : path;
    }

    // The game's window texts are plain ASCII; anything else shows as '?'.
    std::string Narrow(const std::wstring& text)
    {
        std::string narrow;
        for (const wchar_t c : text)
        {
            narrow += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return narrow;
    }

    // The game started in the working folder, with VANTREL_AUTOPLAY set to demoSwitch or not set at all.
    class cGame : public cChildProcess
    {
    public:
        explicit cGame(const char* demoSwitch = nullptr)
            : cChildProcess({HostPath(VANTREL_GAME_PATH)}, Environment(demoSwitch))
        {
        }

    private:
        static std::vector<std::string> Environment(const char* demoSwitch)
        {
            std::vector<std::string> environment;
            for (std::string& variable : tevrak::test::GetEnvironment())
            {
                if (variable.rfind("VANTREL_AUTOPLAY=", 0) != 0)
                {
                    environment.push_back(std::move(variable));
                }
            }
            if (demoSwitch != nullptr)
            {
                environment.push_back(std::string("VANTREL_AUTOPLAY=") + demoSwitch);
            }
            return environment;
        }
    };

    std::string GetTitle(HWND window)
    {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return Narrow(text);
    }

    // The top-level window of the process with the class name (null: any class) whose title passes the test, or
    // null once the time is up.
    HWND WaitForWindow(uint32_t pid, const wchar_t* className, const std::function<bool(const std::string&)>& isWanted,
        std::chrono::milliseconds timeLimit = kTimeLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        do
        {
            for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window != nullptr;
                 window = FindWindowExW(nullptr, window, className, nullptr))
            {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == pid && isWanted(GetTitle(window)))
                {
                    return window;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return nullptr;
    }

    HWND WaitForTitle(uint32_t pid, const std::string& title)
    {
        return WaitForWindow(pid, kClassName, [&](const std::string& text) { return text == title; });
    }

    // The enemy may score meanwhile: only the layout part of the title is certain.
    bool ShowsLayoutA(const std::string& title)
    {
        return title.find("  |  Layout A: A/D move, J light, K heavy, L dodge, Space jump  |  ") != std::string::npos;
    }
    bool ShowsLayoutB(const std::string& title)
    {
        return title.find("  |  Layout B: Left/Right move, Z light, X heavy, C dodge, Up jump  |  ") !=
               std::string::npos;
    }

    // A key held long enough for the game, which samples the keys once per frame, to see it down.
    void PressKey(HWND window, WORD key)
    {
        SetForegroundWindow(window);
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        SendInput(1, &input, sizeof(input));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof(input));
    }

    // Presses the key in the window until the game has ended (the focus may be elsewhere at first); the exit
    // code, or kTimedOut.
    int PressUntilExit(cGame& game, HWND window, WORD key)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            PressKey(window, key);
            if (const int code = game.WaitForExit(kRetryTime); code != kTimedOut)
            {
                return code;
            }
        }
        return game.WaitForExit();
    }

    // Presses Tab in the window until the game's title shows layout B; the window with that title, or null.
    HWND SwapLayout(const cGame& game, HWND window)
    {
        HWND swapped = nullptr;
        for (int attempt = 0; attempt < 5 && swapped == nullptr; ++attempt)
        {
            PressKey(window, VK_TAB);
            swapped = WaitForWindow(game.GetProcessId(), kClassName, ShowsLayoutB, kRetryTime);
        }
        return swapped;
    }

    // What the screen shows in the window's client area, row by row from the top.
    std::vector<sPixel> TakePicture(HWND window)
    {
        RECT client{};
        POINT origin{0, 0};
        if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin) || client.right != kWidth ||
            client.bottom != kHeight)
        {
            return {};
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<sPixel> picture;
        if (bitmap != nullptr)
        {
            const HGDIOBJ previous = SelectObject(memory, bitmap);
            if (BitBlt(memory, 0, 0, kWidth, kHeight, screen, origin.x, origin.y, SRCCOPY))
            {
                const auto* bgra = static_cast<const uint8_t*>(bits);
                picture.resize(static_cast<size_t>(kWidth) * kHeight);
                for (size_t i = 0; i < picture.size(); ++i)
                {
                    picture[i] = {bgra[i * 4 + 2], bgra[i * 4 + 1], bgra[i * 4]};
                }
            }
            SelectObject(memory, previous);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return picture;
    }

    // The first picture in which the duel has been drawn: the clear colour in the top corner.
    std::vector<sPixel> WaitForPicture(HWND window)
    {
        const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
        while (std::chrono::steady_clock::now() < deadline)
        {
            std::vector<sPixel> picture = TakePicture(window);
            if (!picture.empty() && IsNear(picture[kWidth * 4 + 4], kClearPixel))
            {
                return picture;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return {};
    }

    // The text of the message box's static control that holds the message.
    std::string FindBoxText(HWND box)
    {
        std::string found;
        EnumChildWindows(box, [](HWND child, LPARAM text) -> BOOL {
            wchar_t className[64] = {};
            GetClassNameW(child, className, 64);
            if (_wcsicmp(className, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
            {
                *reinterpret_cast<std::string*>(text) = GetTitle(child);
                return FALSE;
            }
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // A run folder of its own for each test, with a copy of the built data as its "data".
    class cGameRunTest : public ::testing::Test
    {
    protected:
        static void CopyData()
        {
            std::filesystem::copy(HostPath(TEVRAK_DATA_DIR), "data",
                std::filesystem::copy_options::recursive);
        }

        // A copy of the game started from a folder of its own, with its own data, log and replays.
        static std::unique_ptr<cGame> StartInFolder(const std::string& folder)
        {
            std::filesystem::create_directory(folder);
            std::filesystem::current_path(folder);
            CopyData();
            auto game = std::make_unique<cGame>();
            std::filesystem::current_path("..");
            return game;
        }

        static std::vector<std::string> LogLines() { return SplitLines(ReadWholeFile("tevrak.log")); }

        static std::string Describe()
        {
            return "log:\n" + ReadWholeFile("tevrak.log") + "stdout:\n" + ReadWholeFile("stdout.txt") +
                   "stderr:\n" + ReadWholeFile("stderr.txt");
        }

        tevrak::test::cScopedWorkingDirectory directory;
    };
}

TEST_F(cGameRunTest, TheGameShowsTheDuelUnderItsTitleAndEscapeQuitsWithExitCodeZero)
{
    CopyData();
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const HWND window = WaitForTitle(game.GetProcessId(), kStartTitle);
    ASSERT_NE(window, nullptr) << Describe();
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);

    const std::vector<sPixel> picture = WaitForPicture(window);
    ASSERT_FALSE(picture.empty()) << "the window never showed the clear colour";
    ExpectTheDuelAtItsStart(picture);

    ASSERT_EQ(PressUntilExit(game, window, VK_ESCAPE), 0) << Describe();
    // The whole log of a run without settings: the window was closed by the game, not destroyed by the
    // shut-down, which only removes its class.
    const std::vector<std::string> expected = {"Opened log file \"tevrak.log\"", "Initialized time",
        "Registered main window class \"Halvi's Vantrel Main Window Class\"",
        "The user settings file \"settings.ini\" doesn't exist. Using default settings instead.",
        "Created main window \"Vantrel -- Direct3D\"", "Set main window resolution to 1280 x 960",
        "Vantrel was initialized", "The application was successfully initialized", "Vantrel was cleaned up",
        "Unregistered main window class", "Closing log file"};
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), expected.size() + 1) << Describe();
    // Before the game's start-up line: the file this run is recorded in, named by its start time.
    EXPECT_TRUE(std::regex_match(
        lines[6], std::regex(R"(Recording this run in "replays/\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.replay")")))
        << Describe();
    lines.erase(lines.begin() + 6);
    EXPECT_EQ(lines, expected) << Describe();
}

TEST_F(cGameRunTest, TabSwapsTheKeyLayoutAndTheTitleSaysSo)
{
    CopyData();
    cGame game;
    ASSERT_TRUE(game.IsStarted());
    const HWND window = WaitForTitle(game.GetProcessId(), kStartTitle);
    ASSERT_NE(window, nullptr) << Describe();

    EXPECT_EQ(SwapLayout(game, window), window) << Describe();
    ASSERT_EQ(PressUntilExit(game, window, VK_ESCAPE), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized", "Switched to key layout B",
                                                "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, TwoCopiesSideBySideEachTakeKeysAndSetTheTitleOnlyForTheirOwnWindow)
{
    const std::unique_ptr<cGame> first = StartInFolder("first");
    const std::unique_ptr<cGame> second = StartInFolder("second");
    ASSERT_TRUE(first->IsStarted());
    ASSERT_TRUE(second->IsStarted());
    const HWND firstWindow = WaitForTitle(first->GetProcessId(), kStartTitle);
    const HWND secondWindow = WaitForTitle(second->GetProcessId(), kStartTitle);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);

    // Tab in the first window swaps the first copy's layout alone, then Tab in the second the second's alone.
    EXPECT_EQ(SwapLayout(*first, firstWindow), firstWindow);
    EXPECT_EQ(WaitForWindow(second->GetProcessId(), kClassName, ShowsLayoutA, kRetryTime), secondWindow);
    EXPECT_EQ(SwapLayout(*second, secondWindow), secondWindow);
    EXPECT_EQ(WaitForWindow(first->GetProcessId(), kClassName, ShowsLayoutB, kRetryTime), firstWindow);

    EXPECT_EQ(PressUntilExit(*first, firstWindow, VK_ESCAPE), 0);
    EXPECT_EQ(PressUntilExit(*second, secondWindow, VK_ESCAPE), 0);
    for (const char* folder : {"first", "second"})
    {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(std::string(folder) + "/tevrak.log"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout B"), 1) << folder;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switched to key layout A"), 0) << folder;
        EXPECT_TRUE(ContainsInOrder(lines, {"Vantrel was cleaned up", "Closing log file"})) << folder;
    }
}

TEST_F(cGameRunTest, TheDemoPlaysARoundToItsEndAndTheTitleShowsTheResult)
{
    CopyData();
    cGame game("1");
    ASSERT_TRUE(game.IsStarted());
    const HWND window = WaitForTitle(game.GetProcessId(), kStartTitle);
    ASSERT_NE(window, nullptr) << Describe();

    const HWND finished = WaitForWindow(game.GetProcessId(), kClassName, [](const std::string& title) {
        return title.find("  YOU WIN! (R: next round)  |  ") != std::string::npos ||
               title.find("  YOU LOSE (R: try again)  |  ") != std::string::npos;
    });
    EXPECT_EQ(finished, window) << Describe();

    ASSERT_EQ(PressUntilExit(game, window, VK_ESCAPE), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), {"Vantrel was initialized (demo mode)", "Vantrel was cleaned up"}))
        << Describe();
}

TEST_F(cGameRunTest, WithAMeshMissingTheGameTellsTheUserAndExitsWithOne)
{
    CopyData();
    ASSERT_TRUE(std::filesystem::remove("data/Meshes/pillar.mesh"));
    cGame game;
    ASSERT_TRUE(game.IsStarted());

    const HWND box = WaitForWindow(game.GetProcessId(), nullptr, [](const std::string& title) {
        return title == "Message to User";
    });
    ASSERT_NE(box, nullptr) << Describe();
    EXPECT_EQ(FindBoxText(box),
        "Initialization failed! (Check the log file for details.) This program will now exit.");
    ASSERT_EQ(PressUntilExit(game, box, VK_RETURN), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Created main window \"Vantrel -- Direct3D\"",
                                           "The mesh data/Meshes/pillar.mesh couldn't be loaded",
                                           "Application initialization failed!", "Vantrel was cleaned up",
                                           "Unregistered main window class", "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
    EXPECT_FALSE(ContainsInOrder(lines, {"Vantrel was initialized"}));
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
