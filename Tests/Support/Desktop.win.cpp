/*
 * Finds, reads and drives the windows of other programs through plain Win32 calls. A test first
 * gets a window from one of the waits, which poll the desktop, and then hands it to the queries,
 * the picture and the input methods. No state is kept between calls: each method works from the
 * handle stored in the window's id. Key presses go to whatever is in the foreground, so they bring
 * the window forward first, while closing a window or a box posts a message straight to it.
 */
#include "Desktop.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>
#include <thread>

namespace tevrak::test
{
    namespace
    {
        HWND HandleOf(const sDesktopWindow window)
        {
            return reinterpret_cast<HWND>(window.id);
        }

        // The programs' window texts are plain ASCII; anything else shows as '?'.
        std::string Narrow(const std::wstring& text)
        {
            std::string narrow;
            for (const wchar_t c : text)
            {
                narrow += c < 0x80 ? static_cast<char>(c) : '?';
            }
            return narrow;
        }

        std::string GetText(HWND window)
        {
            // Holds 511 characters and the terminator; a longer title is cut. It starts zeroed, so
            // a window without a title, or one already gone, gives an empty string.
            wchar_t text[512] = {};
            GetWindowTextW(window, text, 512);
            return Narrow(text);
        }

        WORD VirtualKey(const std::string& key)
        {
            // A letter's virtual key code is its upper-case ASCII code, so "a" gives 'A' (0x41).
            // The casts matter because the character functions are undefined for negative values.
            if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
            {
                return static_cast<WORD>(std::toupper(static_cast<unsigned char>(key[0])));
            }
            const struct
            {
                const char* name;
                WORD code;
            } keys[] = {{"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"Tab", VK_TAB}, {"Space", VK_SPACE},
                        {"Left", VK_LEFT},     {"Right", VK_RIGHT},   {"Up", VK_UP},   {"Down", VK_DOWN},
                        {"period", VK_OEM_PERIOD}, {"comma", VK_OEM_COMMA}, {"F11", VK_F11},
                        {"Next", VK_NEXT},     {"Prior", VK_PRIOR},   {"Home", VK_HOME},
                        {"F5", VK_F5},         {"F9", VK_F9}};
            for (const auto& each : keys)
            {
                if (key == each.name)
                {
                    return each.code;
                }
            }
            // Zero marks an unknown name, which VirtualKeys turns into an empty list.
            return 0;
        }

        // The virtual keys of a key name, "Alt+" in front holding Alt around the key: pressed in this order and
        // released the other way round. Empty for a name not known.
        std::vector<WORD> VirtualKeys(const std::string& key)
        {
            constexpr std::string_view kAlt = "Alt+";
            if (key.starts_with(kAlt))
            {
                std::vector<WORD> keys = VirtualKeys(key.substr(kAlt.size()));
                // An unknown key after "Alt+" must stay an empty list, or Alt would be pressed
                // alone. "Alt+Return" gives VK_MENU, then VK_RETURN.
                if (!keys.empty())
                {
                    keys.insert(keys.begin(), VK_MENU);
                }
                return keys;
            }
            const WORD code = VirtualKey(key);
            return code == 0 ? std::vector<WORD>{} : std::vector<WORD>{code};
        }
    }

    cDesktop::cDesktop() = default;
    cDesktop::~cDesktop() = default;

    bool cDesktop::IsOpen() const
    {
        // There is no connection to open here, so nothing can fail.
        return true;
    }

    sDesktopWindow cDesktop::WaitForWindow(const cChildProcess& program,
                                           const std::function<bool(const std::string&)>& isWanted,
                                           const std::chrono::milliseconds timeLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeLimit;
        // The test comes last, so the desktop is searched at least once even with a time limit of
        // zero.
        do
        {
            // Each window found is the starting point for the next search. If it closes in
            // between, the search ends early and the next pass starts again from the top.
            for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, nullptr); window != nullptr;
                 window = FindWindowExW(nullptr, window, nullptr, nullptr))
            {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                // The owner is compared first, so the caller's test sees only titles of this
                // program's windows.
                if (owner == program.GetProcessId() && isWanted(GetText(window)))
                {
                    return {reinterpret_cast<std::uintptr_t>(window)};
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return {};
    }

    sDesktopWindow cDesktop::WaitForWindow(const cChildProcess& program, const std::string& title,
                                           const std::chrono::milliseconds timeLimit)
    {
        return WaitForWindow(program, [&](const std::string& each) { return each == title; }, timeLimit);
    }

    sDesktopWindow cDesktop::WaitForMessageBox(const cChildProcess& program, const std::string& caption)
    {
        // A message box is a top-level window with its caption as the title, so the ordinary
        // search finds it.
        return WaitForWindow(program, caption);
    }

    std::string cDesktop::GetTitle(const sDesktopWindow window)
    {
        return GetText(HandleOf(window));
    }

    bool cDesktop::IsShown(const sDesktopWindow window)
    {
        // Tells whether the window is marked visible; one covered by others still counts.
        return IsWindowVisible(HandleOf(window)) != FALSE;
    }

    void cDesktop::GetSize(const sDesktopWindow window, int& width, int& height)
    {
        // Zeroed so that a failed call gives 0 x 0.
        RECT client{};
        GetClientRect(HandleOf(window), &client);
        width = client.right - client.left;
        height = client.bottom - client.top;
    }

    void cDesktop::GetPlace(const sDesktopWindow window, int& x, int& y)
    {
        POINT corner{0, 0};
        ClientToScreen(HandleOf(window), &corner);
        x = corner.x;
        y = corner.y;
    }

    void cDesktop::GetIconSize(const sDesktopWindow window, long& width, long& height)
    {
        width = 0;
        height = 0;
        // This is the icon of the window's class.
        const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(HandleOf(window), GCLP_HICON));
        ICONINFO info{};
        if (icon == nullptr || !GetIconInfo(icon, &info))
        {
            return;
        }
        BITMAP bitmap{};
        if (GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap) != 0)
        {
            width = bitmap.bmWidth;
            height = bitmap.bmHeight;
        }
        // GetIconInfo makes new bitmaps that the caller owns; without these deletes each call
        // would leak them.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }

    std::vector<sPixel> cDesktop::TakePicture(const sDesktopWindow window, const int width, const int height)
    {
        RECT client{};
        POINT origin{0, 0};
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        if (!GetClientRect(HandleOf(window), &client) || !ClientToScreen(HandleOf(window), &origin) ||
            client.right != width || client.bottom != height)
        {
            return {};
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The source is the whole screen, so the picture includes anything lying over the window.
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::vector<sPixel> picture;
        if (bitmap != nullptr)
        {
            const HGDIOBJ previous = SelectObject(memory, bitmap);
            if (BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY))
            {
                const auto* bgra = static_cast<const uint8_t*>(bits);
                picture.resize(static_cast<size_t>(width) * height);
                for (size_t i = 0; i < picture.size(); ++i)
                {
                    // Each pixel takes four bytes, so rows need no padding. In a picture 100 wide,
                    // the pixel at x 3, y 2 has index 203: blue is at byte 812, green at 813, red
                    // at 814.
                    picture[i] = {bgra[i * 4 + 2], bgra[i * 4 + 1], bgra[i * 4]};
                }
            }
            // A bitmap can't be deleted while it is selected into a device context, so the old one
            // goes back first.
            SelectObject(memory, previous);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return picture;
    }

    // Wine grants the foreground some time after it has shown a window.
    void cDesktop::WaitForFocus(const sDesktopWindow window)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (GetForegroundWindow() != HandleOf(window) && std::chrono::steady_clock::now() < deadline)
        {
            // Asked again on every round, since one request may be refused or come too early.
            SetForegroundWindow(HandleOf(window));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    bool cDesktop::PressKey(const sDesktopWindow window, const std::string& key,
                            const std::chrono::milliseconds holdTime)
    {
        const std::vector<WORD> codes = VirtualKeys(key);
        if (codes.empty())
        {
            return false;
        }
        // Wine moves the focus through the X server: on a busy machine the window may take a while to come to
        // the front, and a key sent before that goes to the window that had it.
        const HWND handle = HandleOf(window);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        SetForegroundWindow(handle);
        while (GetForegroundWindow() != handle && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            SetForegroundWindow(handle);
        }
        std::vector<INPUT> inputs(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
        {
            // The other fields are zero, and no flags means a key going down.
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wVk = codes[i];
        }
        const auto count = static_cast<UINT>(inputs.size());
        const bool isDown = SendInput(count, inputs.data(), sizeof(INPUT)) == count;
        std::this_thread::sleep_for(holdTime);
        // The release is sent even when the press failed, so a partly sent combination leaves no
        // key held.
        for (INPUT& input : inputs)
        {
            input.ki.dwFlags = KEYEVENTF_KEYUP;
        }
        // For "Alt+Return" this releases Return before Alt.
        std::reverse(inputs.begin(), inputs.end());
        const bool isUp = SendInput(count, inputs.data(), sizeof(INPUT)) == count;
        // True means the system accepted all the events, not that the program acted on them.
        return isDown && isUp;
    }

    bool cDesktop::PressCloseButton(const sDesktopWindow window)
    {
        // Posted, not sent: the call returns before the program handles it, so a test must wait
        // for the window or program to end.
        return PostMessageW(HandleOf(window), WM_CLOSE, 0, 0) != FALSE;
    }

    bool cDesktop::DismissMessageBox(const sDesktopWindow box)
    {
        // The same command the box gets when its OK button is clicked.
        return PostMessageW(HandleOf(box), WM_COMMAND, IDOK, 0) != FALSE;
    }
}
