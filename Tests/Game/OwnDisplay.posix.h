#pragma once

// A virtual X display of a test's own, of the size it needs, optionally with a window manager: what full screen
// asks of, and what a display that goes away takes with it.

#include <Support/ChildProcess.h>
#include <Support/RunFolder.h>
#include <Support/TestSupport.h>

#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace tevrak::test::game
{
    class cOwnDisplay
    {
    public:
        // The server runs from the folder "x", where it writes the number it took.
        explicit cOwnDisplay(const std::string& screenSize)
        {
            std::filesystem::create_directory("x");
            std::filesystem::current_path("x");
            m_server = std::make_unique<cChildProcess>(std::vector<std::string>{
                "/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", screenSize + "x24", "-nolisten", "tcp"});
            std::filesystem::current_path("..");
            const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
            while (m_server->IsStarted() && m_name.empty() && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const std::string number = ReadWholeFile("x/stdout.txt");
                if (!number.empty() && number.back() == '\n')
                {
                    m_name = ":" + number.substr(0, number.size() - 1);
                }
            }
        }

        // The display's name, ":N"; empty when the server did not start.
        const std::string& GetName() const { return m_name; }

        // A window manager that does full screen as desktops do. True once it has said so on the display.
        bool StartWindowManager()
        {
            std::vector<std::string> environment = GetEnvironment();
            std::erase_if(environment, [](const std::string& each) { return each.rfind("DISPLAY=", 0) == 0; });
            environment.push_back("DISPLAY=" + m_name);
            std::filesystem::create_directory("wm");
            std::filesystem::current_path("wm");
            m_windowManager =
                std::make_unique<cChildProcess>(std::vector<std::string>{"/usr/bin/evilwm", "-fn", "fixed"}, environment);
            std::filesystem::current_path("..");
            const auto deadline = std::chrono::steady_clock::now() + kChildTimeLimit;
            while (m_windowManager->IsStarted() && !HasWindowManager() && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return HasWindowManager();
        }

        // The server ends as a lost session's would.
        void End()
        {
            m_server->End();
            m_server->WaitForExit();
        }

    private:
        // A window manager names its own window on the root window.
        bool HasWindowManager() const
        {
            const std::string command =
                "DISPLAY=" + m_name + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
            return std::system(command.c_str()) == 0;
        }

        std::unique_ptr<cChildProcess> m_server;
        std::unique_ptr<cChildProcess> m_windowManager;
        std::string m_name;
    };
}
