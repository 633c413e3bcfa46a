// The graphics device lost for good while the game runs (removed or reset: a driver update, a GPU reset): the
// game finishes its replay up to the last step and its log, and ends with exit code 1. Wine's devices are never
// removed, so the device is made to report it from a frame on.

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Graphics/Device.d3d.h>
#include <Logging/Logging.h>
#include <Support/RunFolder.h>
#include <Support/RunProgram.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        constexpr uint64_t kFramesBeforeTheLoss = 90;

        class cLosingVantrel final : public cVantrel
        {
        public:
            void OnSubmitFrame(const float systemSeconds, const float secondsSinceLastStep) override
            {
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                if (++frameCount == kFramesBeforeTheLoss)
                {
                    Graphics::Internal::FakeDeviceRemovalForTests();
                }
            }

            uint64_t frameCount = 0;
        };
    }

    TEST(cLostDevice, TheGameFinishesItsReplayAndItsLogAndEndsWithExitCodeOne)
    {
        cRunFolder folder;
        Logging::CleanUp();
        cRunFolder::AddData(TEVRAK_DATA_DIR);
        WriteWholeFile("settings.ini", "maxFrameRate = 60\n");
        _putenv("VANTREL_AUTOPLAY=1");
        cLosingVantrel game;
        const int exitCode = Application::RunApplication(game, {});
        _putenv("VANTREL_AUTOPLAY=");
        EXPECT_EQ(exitCode, 1);
        EXPECT_GE(game.frameCount, kFramesBeforeTheLoss);

        const std::vector<std::string> lines = cRunFolder::LogLines();
        EXPECT_TRUE(ContainsInOrder(lines, {"The application was successfully initialized",
                                            "Direct3D lost the graphics device (HRESULT 0x887a0005, reason "
                                            "0x887a0006), so the game ends",
                                            "Destroyed main window", "Vantrel was cleaned up",
                                            "Unregistered main window class", "Closing log file"}))
            << cRunFolder::Describe();
        EXPECT_EQ(lines.back(), "Closing log file");

        ASSERT_TRUE(std::filesystem::is_directory("replays"));
        const std::string replay = std::filesystem::directory_iterator("replays")->path().string();
        EXPECT_NE(ReadWholeFile(replay).find("\n# end "), std::string::npos) << "the replay was finished";
        const sProgramRun check = RunProgram(VANTREL_SIM_PATH, {"--replay", replay});
        EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
        EXPECT_EQ(check.output.rfind("replay matches (", 0), 0u) << check.output;
    }
}
