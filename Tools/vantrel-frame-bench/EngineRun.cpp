/*
 * Runs the real game under measurement and prints its figures, recording its frames on request.
 * RunEngine starts a watched game whose submissions and presented frames both feed one
 * cRunMeasurement, submissions through OnSubmitFrame and presents through an observer. Once the
 * measurement is done, the next submission asks the game to quit. When a log path is given, each
 * submission is also copied into a frame log, which is written after the game has ended.
 */
#include "BenchPlatform.h"
#include "FrameLog.h"
#include "Runs.h"

#include <Application/RunApplication.h>
#include <Game/cVantrel.h>
#include <Graphics/Graphics.h>

#include <cstdio>
#include <cstring>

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
            // Neither the measurement nor the log is owned, so both must outlive the game. A null
            // log means nothing is captured.
            cWatchedGame(cRunMeasurement& measurement, sFrameLog* frameLog)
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
                // The base class goes first, because Capture reads the render data that this
                // submission fills.
                cVantrel::OnSubmitFrame(systemSeconds, secondsSinceLastStep);
                // The capacity reserved in RunEngine is the limit: later frames aren't logged, and
                // the vector never reallocates, which would move every frame recorded so far.
                if (m_frameLog != nullptr && m_frameLog->frames.size() < m_frameLog->frames.capacity())
                {
                    m_frameLog->frames.emplace_back();
                    Capture(m_frameLog->frames.back());
                }
                m_measurement.OnSubmitted();
                if (m_measurement.IsDone())
                {
                    RequestQuit();
                }
            }

        private:
            // The mesh's number in the frame log, or false for a draw call of neither the scene nor the text.
            bool FindLoggedMesh(const Graphics::sDrawCall& drawCall, uint32_t& index) const
            {
                const cDuelView& view = GetDuelScreen().GetView();
                if (drawCall.textMesh != nullptr)
                {
                    // The index is set even when the result is false for another font's mesh; the
                    // caller uses it only on true.
                    index = kTextMeshIndex;
                    return drawCall.textMesh == view.GetFont().GetMesh();
                }
                for (uint32_t i = 0; i < Scene::kMeshCount; ++i)
                {
                    if (view.GetScene().meshes[i] == drawCall.mesh)
                    {
                        index = i;
                        return true;
                    }
                }
                return false;
            }

            // The recording run is not measured: what it allocates disturbs no figure.
            void Capture(sLoggedFrame& frame)
            {
                const Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
                frame.clearColor = renderData.clearColor;
                frame.worldToCamera = renderData.frameConstants.worldToCamera;
                frame.cameraToProjected = renderData.frameConstants.cameraToProjected;
                for (uint32_t i = 0; i < renderData.drawCallCount; ++i)
                {
                    const Graphics::sDrawCall& drawCall = renderData.drawCalls[i];
                    if (uint32_t mesh = 0; FindLoggedMesh(drawCall, mesh))
                    {
                        // The count grows only for calls that are kept, so the log has no gaps: if
                        // the second of three calls is skipped, the third is stored as the second.
                        frame.drawCalls[frame.drawCallCount++] = {mesh, drawCall.localToWorld, drawCall.firstTextQuad,
                                                                  drawCall.textQuadCount};
                    }
                }
                // The text changes with the simulation's steps, not every frame: a frame that shows the same text
                // as the one before shares its vertices.
                std::vector<Graphics::sMeshVertex>& pool = m_frameLog->textVertices;
                const Graphics::sMeshVertex* const vertices = renderData.textVertices;
                const size_t vertexCount = size_t{4} * renderData.textQuadCount;
                // The current frame is already in the log, so a size above 1 means there is an
                // earlier one to compare with. If frame 1 has 10 quads, its 40 vertices start at
                // 0; an identical frame 2 also points at 0; a frame 3 with 12 quads starts at 40
                // and the pool grows to 88.
                const bool isRepeated = m_frameLog->frames.size() > 1 && m_lastTextVertexCount == vertexCount &&
                                        std::memcmp(pool.data() + m_lastFirstTextVertex, vertices,
                                                    vertexCount * sizeof(Graphics::sMeshVertex)) == 0;
                if (!isRepeated)
                {
                    m_lastFirstTextVertex = pool.size();
                    m_lastTextVertexCount = vertexCount;
                    pool.insert(pool.end(), vertices, vertices + vertexCount);
                }
                // Kept as a position in the pool, not a pointer, since the pool may move as it
                // grows.
                frame.firstTextVertex = m_lastFirstTextVertex;
                frame.textQuadCount = renderData.textQuadCount;
            }

            cRunMeasurement& m_measurement;
            sFrameLog* m_frameLog;
            // Where the most recently stored text lies in the pool; it may come from several
            // frames back.
            size_t m_lastFirstTextVertex = 0;
            size_t m_lastTextVertexCount = 0;
        };

        // userData must be the measurement that was handed over together with this function.
        void OnFramePresented(void* const userData)
        {
            static_cast<cRunMeasurement*>(userData)->OnPresented();
        }
    }

    int RunEngine(const sRunOptions& options, const std::string& frameLogPath)
    {
        SetEnvironment("VANTREL_AUTOPLAY", "1");
        cRunMeasurement measurement(options);
        sFrameLog frameLog;
        if (!frameLogPath.empty())
        {
            // Sets the number of frames OnSubmitFrame will log.
            frameLog.frames.reserve(options.warmUpFrames + options.measuredFrames);
        }
        cWatchedGame game(measurement, frameLogPath.empty() ? nullptr : &frameLog);
        Graphics::SetFramePresentedObserver(&OnFramePresented, &measurement);
        const int exitCode = Application::RunApplication(game, GetStartupArguments());
        // Taken away before the measurement it points to goes out of scope.
        Graphics::SetFramePresentedObserver(nullptr, nullptr);
        // A game that quits early with code 0 fails here too, since its frames weren't all
        // measured.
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
        // Draw calls are counted only in a recorded log, so an ordinary run leaves this figure
        // out. Frames with 10, 12 and 14 calls give 12.
        if (!frameLog.frames.empty())
        {
            double drawCalls = 0.0;
            for (const sLoggedFrame& frame : frameLog.frames)
            {
                drawCalls += frame.drawCallCount;
            }
            results["draw_calls_per_frame"] = drawCalls / static_cast<double>(frameLog.frames.size());
        }
        results["width"] = game.resolutionWidth;
        results["height"] = game.resolutionHeight;
        std::printf("%s\n", FormatResults(results).c_str());
        return 0;
    }
}
