// What one frame costs on each thread apart from the drawing the GPU does: the game's submission of the scene,
// the loop's own bookkeeping, the hand-over between the two threads, and one whole DrawFrame of the scene at
// the game's resolution. Run it from the build folder (it holds data/) on a display.

#include <Application/ApplicationLoop.h>
#include <Game/cVantrel.h>
#include <Graphics/FrameHandOver.h>
#include <Graphics/Graphics.h>
#include <Graphics/ProbeWindow.h>
#include <Time/Time.h>

#include <benchmark/benchmark.h>

#include <thread>

namespace
{
    using namespace tevrak;

    constexpr uint16_t kWidth = 1280;
    constexpr uint16_t kHeight = 960;

    // The demo game in the middle of a round, its scene loaded onto a window of the game's size.
    class cSceneOnWindow
    {
    public:
        cSceneOnWindow()
        {
            m_window = test::OpenProbeWindow(kWidth, kHeight);
            m_isReady = m_window != nullptr && Graphics::Initialize({m_window, kWidth, kHeight}).IsSuccess() &&
                        game.LoadInputData("data").IsSuccess() && game.GetDuelScreen().GetView().SetUp().IsSuccess();
            game.resolutionWidth = kWidth;
            game.resolutionHeight = kHeight;
            cDuel& duel = game.GetDuelScreen().GetSession().ArrangeDuel();
            duel.isDemoMode = true;
            duel.ResetRound();
            for (int step = 0; step < 300; ++step)
            {
                game.OnSimulationStep(1.0f / 60.0f);
            }
        }
        ~cSceneOnWindow()
        {
            game.GetDuelScreen().GetView().Release();
            Graphics::CleanUp();
            if (m_window != nullptr)
            {
                test::CloseProbeWindow(m_window);
            }
        }
        cSceneOnWindow(const cSceneOnWindow&) = delete;
        cSceneOnWindow& operator=(const cSceneOnWindow&) = delete;

        bool IsReady() const { return m_isReady; }

        cVantrel game;

    private:
        Platform::sWindow* m_window = nullptr;
        bool m_isReady = false;
    };

    void SubmitFrame(benchmark::State& state)
    {
        cSceneOnWindow scene;
        if (!scene.IsReady())
        {
            state.SkipWithError("the scene couldn't be set up (is there a display, and data/ here?)");
            return;
        }
        Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
        // The busiest frame a round has: a spark and four buffered presses on show as well.
        cDuel& duel = scene.game.GetDuelScreen().GetSession().ArrangeDuel();
        duel.state.sparkTime = 0.1f;
        for (const uint8_t input : {duel.lightAttackInput, duel.heavyAttackInput, duel.dodgeInput, duel.jumpInput})
        {
            duel.inputBuffer.Push(duel.state.queue, input);
        }
        scene.game.GetDuelScreen().UpdateView();
        scene.game.OnSubmitFrame(0.0f, 0.0f);
        state.counters["draw_calls"] = renderData.drawCallCount;
        Graphics::ReleaseDrawCalls(renderData);
        // The renderer's release of the draw calls is counted in: every submitted frame pays for it.
        for (auto _ : state)
        {
            scene.game.OnSubmitFrame(0.0f, 0.0f);
            benchmark::DoNotOptimize(renderData.drawCallCount);
            Graphics::ReleaseDrawCalls(renderData);
        }
    }
    BENCHMARK(SubmitFrame);

    void DrawSceneFrame(benchmark::State& state)
    {
        cSceneOnWindow scene;
        if (!scene.IsReady())
        {
            state.SkipWithError("the scene couldn't be set up (is there a display, and data/ here?)");
            return;
        }
        Graphics::sRenderData& renderData = Graphics::GetRenderDataBeingSubmitted();
        scene.game.OnSubmitFrame(0.0f, 0.0f);
        for (auto _ : state)
        {
            Graphics::DrawFrame(renderData);
        }
        state.counters["draw_calls"] = renderData.drawCallCount;
        Graphics::ReleaseDrawCalls(renderData);
    }
    BENCHMARK(DrawSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

    // An application that does nothing in its hooks, so that only the loop itself is measured.
    class cIdleApplication final : public Application::iApplication
    {
    public:
        uint64_t iterationsLeft = 0;

        float GetSimulationPeriod() const override { return 1.0f / 60.0f; }
        void OnSubmitFrame(float, float) override
        {
            if (--iterationsLeft == 0)
            {
                isExiting = true;
            }
        }
        cResult Initialize() override { return Results::Success; }
        cResult CleanUp() override { return Results::Success; }
        const char* GetWindowTitle() const override { return "idle"; }
        const char* GetWindowClassName() const override { return "idle"; }
    };

    void LoopIteration(benchmark::State& state)
    {
        if (Time::Initialize().IsFailure())
        {
            state.SkipWithError("the clock couldn't be started");
            return;
        }
        const Application::sRendererHandOver alwaysReady = {
            [](uint32_t) { return cResult(Results::Success); },
            [](float, float) {},
            [] { return cResult(Results::Success); },
            [](uint64_t) {},
        };
        constexpr uint64_t kIterations = 10000;
        cIdleApplication application;
        for (auto _ : state)
        {
            application.iterationsLeft = kIterations;
            application.isExiting = false;
            Application::RunApplicationLoop(application, alwaysReady);
        }
        state.counters["per_iteration"] = benchmark::Counter(
            static_cast<double>(kIterations), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(LoopIteration);

    // One frame handed from a submitting thread to the rendering one and the buffer handed back, with no
    // device: the cost of the two events and the buffer swap.
    void FrameHandOver(benchmark::State& state)
    {
        if (Graphics::CreateHandOverEvents().IsFailure())
        {
            state.SkipWithError("the hand-over events couldn't be made");
            return;
        }
        constexpr uint32_t kFrames = 2000;
        for (auto _ : state)
        {
            std::thread submitter([] {
                for (uint32_t frame = 0; frame < kFrames; ++frame)
                {
                    while (Graphics::WaitUntilSubmittable(250) == Results::TimeOut)
                    {
                    }
                    Graphics::SignalSubmissionComplete();
                }
            });
            // Each frame submitted is presented exactly once; a wait that runs out presents nothing.
            uint32_t presented = 0;
            Graphics::SetFramePresentedObserver([](void* count) { ++*static_cast<uint32_t*>(count); }, &presented);
            while (presented < kFrames)
            {
                Graphics::RenderFrame();
            }
            Graphics::SetFramePresentedObserver(nullptr, nullptr);
            submitter.join();
        }
        state.counters["per_frame"] = benchmark::Counter(
            static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(FrameHandOver)->UseRealTime();
}

BENCHMARK_MAIN();
