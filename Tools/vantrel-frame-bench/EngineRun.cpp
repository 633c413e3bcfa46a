#include "BenchPlatform.h"
#include "FrameLog.h"
#include "Runs.h"

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Graphics/Graphics.h>

#include <cstdio>

namespace tevrak::bench
{
    namespace
    {
        // The game as it is, with the frame-data display on (the most text it shows), watched: each submission is
        // counted (and logged when asked), and the game is asked to quit, as a player would, once the main thread
        // has presented every measured frame.
        class cWatchedGame final : public cVantrel
        {
        public:
            cWatchedGame(cRunMeasurement& measurement, std::vector<sLoggedFrame>* frameLog)
                : m_measurement(measurement), m_frameLog(frameLog)
            {
            }

            cResult Initialize() override
            {
                const cResult result = cVantrel::Initialize();
                GetDuelScreen().GetSession().ShowFrameData(true);
                return result;
            }

            void OnSubmitFrame(const float systemSeconds, const float secondsSinceLastStep) override
            {
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                if (m_frameLog != nullptr && m_frameLog->size() < m_frameLog->capacity())
                {
                    m_frameLog->emplace_back();
                    Capture(m_frameLog->back());
                }
                m_measurement.OnSubmitted();
                if (m_measurement.IsDone())
                {
                    RequestQuit();
                }
            }

        private:
            // The mesh's number in the frame log, or false for a mesh neither the scene's nor the font's.
            bool FindLoggedMesh(const Graphics::cMesh* const mesh, uint32_t& index) const
            {
                const cDuelView& view = GetDuelScreen().GetView();
                for (uint32_t i = 0; i < Scene::kMeshCount; ++i)
                {
                    if (view.GetScene().meshes[i] == mesh)
                    {
                        index = i;
                        return true;
                    }
                }
                for (uint32_t i = 0; i < Graphics::kFontCharacterCount; ++i)
                {
                    const char character = static_cast<char>(Graphics::kFirstFontCharacter + i);
                    if (view.GetFont().GetGlyphMesh(character) == mesh)
                    {
                        index = kFirstGlyphMeshIndex + i;
                        return true;
                    }
                }
                return false;
            }

            void Capture(sLoggedFrame& frame) const
            {
                const Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
                frame.clearColor = renderData.clearColor;
                frame.worldToCamera = renderData.frameConstants.worldToCamera;
                frame.cameraToProjected = renderData.frameConstants.cameraToProjected;
                for (uint32_t i = 0; i < renderData.drawCallCount; ++i)
                {
                    if (uint32_t mesh = 0; FindLoggedMesh(renderData.drawCalls[i].mesh, mesh))
                    {
                        frame.drawCalls[frame.drawCallCount++] = {mesh, renderData.drawCalls[i].localToWorld};
                    }
                }
            }

            cRunMeasurement& m_measurement;
            std::vector<sLoggedFrame>* m_frameLog;
        };

        void OnFramePresented(void* const userData)
        {
            static_cast<cRunMeasurement*>(userData)->OnPresented();
        }
    }

    int RunEngine(const sRunOptions& options, const std::string& frameLogPath)
    {
        SetEnvironment("VANTREL_AUTOPLAY", "1");
        cRunMeasurement measurement(options);
        std::vector<sLoggedFrame> frameLog;
        if (!frameLogPath.empty())
        {
            frameLog.reserve(options.warmUpFrames + options.measuredFrames);
        }
        cWatchedGame game(measurement, frameLogPath.empty() ? nullptr : &frameLog);
        Graphics::SetFramePresentedObserver(&OnFramePresented, &measurement);
        const int exitCode = Application::RunApplication(game, GetStartupArguments());
        Graphics::SetFramePresentedObserver(nullptr, nullptr);
        if (exitCode != 0 || !measurement.IsDone())
        {
            std::fprintf(stderr, "the game ended with exit code %d before its frames were measured (see tevrak.log)\n",
                         exitCode);
            return 1;
        }
        std::string error;
        if (!frameLogPath.empty() && !WriteFrameLog(frameLogPath, frameLog, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        tResults results = measurement.GetResults();
        results["width"] = game.resolutionWidth;
        results["height"] = game.resolutionHeight;
        std::printf("%s\n", FormatResults(results).c_str());
        return 0;
    }
}
