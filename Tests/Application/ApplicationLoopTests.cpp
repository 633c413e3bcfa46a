#include <Application/ApplicationLoop.h>
#include <Logging/Logging.h>
#include <Support/ShownMessages.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>
#include <Time/Time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Application;

namespace
{
    // Both clocks report this frequency, so one tick is one microsecond and a reading difference
    // of 40000 is 40 ms.
    constexpr uint64_t kMicroseconds = 1000000;

    // Gives the loop one reading per call: first the loop's start, then one per iteration.
    class cScriptedTicks final : public Time::iTickSource
    {
    public:
        // Needs at least one entry before the first read, because ReadTicks falls back on back(),
        // which is undefined for an empty vector.
        std::vector<uint64_t> readings;
        size_t next = 0;

        cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
        {
            ticksPerSecond = kMicroseconds;
            return Results::Success;
        }
        // Past the end of the script the last reading repeats, so an extra read sees no time pass.
        uint64_t ReadTicks() override { return next < readings.size() ? readings[next++] : readings.back(); }
        void SleepUntil(uint64_t) override { ADD_FAILURE() << "the loop slept without a frame cap"; }
    };

    struct sIteration
    {
        float frameSeconds = 0.0f;
        int steps = 0;
        int stepsDoneCalls = 0;
        bool isSubmitted = false;
        float submitSystemSeconds = 0.0f;
        float submitSinceLastStep = 0.0f;
        float elapsedSystemSeconds = 0.0f;
        float elapsedSimulationSeconds = 0.0f;
        uint64_t nextStepTick = 0;
    };

    // OnFrameTime opens a new record and the later hooks write into the last one. The loop must
    // therefore call OnFrameTime first in an iteration: back() on the empty vector would be
    // undefined, and later on the values would land in the previous iteration's record.
    class cRecordingApplication final : public iApplication
    {
    public:
        float period = 1.0f / 60.0f;
        size_t iterationLimit = 0;
        std::vector<sIteration> iterations;
        // One flat list over the whole run, not split by iteration.
        std::vector<float> stepPeriods;

        float GetSimulationPeriod() const override { return period; }
        void OnFrameTime(float elapsedSeconds) override
        {
            iterations.push_back({});
            iterations.back().frameSeconds = elapsedSeconds;
        }
        void OnFrameInput() override {}
        void OnSimulationStep(float periodSeconds) override
        {
            ++iterations.back().steps;
            stepPeriods.push_back(periodSeconds);
        }
        void OnStepsDone() override { ++iterations.back().stepsDoneCalls; }
        void OnSubmitFrame(float systemSeconds, float secondsSinceLastStep) override
        {
            iterations.back().isSubmitted = true;
            iterations.back().submitSystemSeconds = systemSeconds;
            iterations.back().submitSinceLastStep = secondsSinceLastStep;
        }
        cResult Initialize() override { return Results::Success; }
        cResult CleanUp() override { return Results::Success; }
        const char* GetWindowTitle() const override { return "loop test"; }
        const char* GetWindowClassName() const override { return "loop test class"; }
    };

    // The renderer's side: every wait answers from a script (Success when it runs out), and the loop is told
    // to exit once the application has run its iterations.
    struct sFakeRenderer
    {
        // Static functions have no object to keep state in, so the script and the counters are
        // static too. They outlive a test, and SetUp has to reset them.
        static inline cRecordingApplication* application = nullptr;
        static inline std::vector<cResult> waitAnswers;
        static inline size_t waitCount = 0;
        static inline size_t exitAfterWaits = 0;
        static inline int signalCount = 0;

        static cResult Wait(uint32_t timeLimit)
        {
            EXPECT_EQ(timeLimit, 250u);
            const size_t index = waitCount++;
            if (exitAfterWaits != 0 && waitCount >= exitAfterWaits)
            {
                application->isExiting.store(true);
            }
            return index < waitAnswers.size() ? waitAnswers[index] : Results::Success;
        }
        static void SetTimes(float systemSeconds, float simulationSeconds)
        {
            application->iterations.back().elapsedSystemSeconds = systemSeconds;
            application->iterations.back().elapsedSimulationSeconds = simulationSeconds;
        }
        static void SetNextStep(const uint64_t tickCount) { application->iterations.back().nextStepTick = tickCount; }
        static cResult Signal()
        {
            ++signalCount;
            if (application->iterations.size() >= application->iterationLimit)
            {
                application->isExiting.store(true);
            }
            return Results::Success;
        }
        static sRendererHandOver HandOver() { return {Wait, SetTimes, Signal, SetNextStep}; }
    };

    class ApplicationLoopTest : public test::cLogTest
    {
    protected:
        void SetUp() override
        {
            test::cLogTest::SetUp();
            Logging::Initialize();
            Time::SetTickSource(&ticks);
            ASSERT_EQ(Time::Initialize(), Results::Success);
            sFakeRenderer::application = &application;
            sFakeRenderer::waitAnswers.clear();
            sFakeRenderer::waitCount = 0;
            sFakeRenderer::exitAfterWaits = 0;
            sFakeRenderer::signalCount = 0;
        }
        void TearDown() override
        {
            Time::SetTickSource(nullptr);
            Logging::CleanUp();
        }

        // Runs the loop over readings taken every given number of microseconds after a start at 1000.
        void RunWithIterationTimes(const std::vector<uint64_t>& iterationMicroseconds)
        {
            uint64_t now = 1000;
            ticks.readings = {now};
            for (const uint64_t elapsed : iterationMicroseconds)
            {
                now += elapsed;
                ticks.readings.push_back(now);
            }
            application.iterationLimit = iterationMicroseconds.size();
            RunApplicationLoop(application, sFakeRenderer::HandOver());
        }

        cScriptedTicks ticks;
        cRecordingApplication application;
        test::cShownMessages shown;
    };

    // Holds one entry per iteration, so comparing it with an expected list also checks how many
    // iterations ran.
    std::vector<int> StepsPerIteration(const cRecordingApplication& application)
    {
        std::vector<int> steps;
        for (const sIteration& iteration : application.iterations)
        {
            steps.push_back(iteration.steps);
        }
        return steps;
    }
}

// With a 1/60 s period the loop counts 16667 ticks of a microsecond clock per step.
TEST_F(ApplicationLoopTest, StepsFollowTheScaledTimeAtMostFivePerIteration)
{
    struct sCase
    {
        const char* name;
        float timeScale;
        std::vector<uint64_t> iterationMicroseconds;
        std::vector<int> steps;
        uint64_t pendingAfter;
    };
    const std::vector<sCase> cases = {
        {"40 ms gives two steps", 1.0f, {40000}, {2}, 40000 - 2 * 16667},
        {"a short first frame gives none", 1.0f, {120}, {0}, 120},
        {"200 ms gives five now and the rest later", 1.0f, {200000, 0, 0}, {5, 5, 1}, 200000 - 11 * 16667},
        {"a stall counts half a second", 1.0f, {2000000, 0, 0, 0, 0, 0}, {5, 5, 5, 5, 5, 4},
         500000 - 29 * 16667},
        {"half speed", 0.5f, {40000, 40000}, {1, 1}, 40000 - 2 * 16667},
        {"stopped time", 0.0f, {40000}, {0}, 0},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        cRecordingApplication fresh;
        fresh.timeScale = testCase.timeScale;
        sFakeRenderer::application = &fresh;
        uint64_t now = 1000;
        ticks.readings = {now};
        ticks.next = 0;
        for (const uint64_t elapsed : testCase.iterationMicroseconds)
        {
            now += elapsed;
            ticks.readings.push_back(now);
        }
        fresh.iterationLimit = testCase.iterationMicroseconds.size();
        RunApplicationLoop(fresh, sFakeRenderer::HandOver());

        EXPECT_EQ(StepsPerIteration(fresh), testCase.steps);
        int totalSteps = 0;
        for (const int steps : testCase.steps)
        {
            totalSteps += steps;
        }
        EXPECT_EQ(fresh.simulatedTickCount, static_cast<uint64_t>(totalSteps) * 16667u);
        EXPECT_FLOAT_EQ(fresh.iterations.back().submitSinceLastStep,
                        static_cast<float>(static_cast<double>(testCase.pendingAfter) / 1e6));
    }
}

TEST_F(ApplicationLoopTest, FortyMillisecondsReportSixPointSevenPending)
{
    RunWithIterationTimes({40000});
    ASSERT_EQ(application.iterations.size(), 1u);
    const sIteration& iteration = application.iterations[0];
    EXPECT_FLOAT_EQ(iteration.frameSeconds, 0.04f);
    EXPECT_EQ(iteration.steps, 2);
    EXPECT_NEAR(iteration.submitSinceLastStep, 0.0067f, 0.0001f);
    EXPECT_FLOAT_EQ(iteration.submitSystemSeconds, 0.04f);
    EXPECT_FLOAT_EQ(iteration.elapsedSystemSeconds, 0.04f);
    // The simulation time includes the part of a step not yet simulated.
    EXPECT_FLOAT_EQ(iteration.elapsedSimulationSeconds, 0.04f);
    // The renderer learns when the third step is due: once the 6666 pending ticks have grown by 10001.
    EXPECT_EQ(iteration.nextStepTick, 41000u + 10001u);
    // Steps get the application's period, not the rounded tick count.
    EXPECT_EQ(application.stepPeriods, (std::vector<float>{1.0f / 60.0f, 1.0f / 60.0f}));
}

// The tick a step is due at is the first from which the loop's own arithmetic (scaled in single precision and
// truncated) runs that step: the renderer keeps its buffer until then, and a tick too early would cost a frame.
TEST(ApplicationLoopClockTest, NextStepTickIsTheFirstReadingThatRunsAStep)
{
    struct sCase
    {
        const char* name;
        uint64_t ticksPerSecond;
        float timeScale;
        uint64_t pendingTicks;
    };
    const std::vector<sCase> cases = {
        {"nanoseconds, nothing pending", 1000000000, 1.0f, 0},
        {"nanoseconds, most of a step pending", 1000000000, 1.0f, 16000000},
        {"nanoseconds, half speed", 1000000000, 0.5f, 1234567},
        {"nanoseconds, a third of the speed", 1000000000, 0.3333f, 7},
        {"nanoseconds, double speed", 1000000000, 2.0f, 333},
        {"a 10 MHz counter, slowed down", 10000000, 0.7f, 99999},
        {"microseconds, one tick missing", 1000000, 1.0f, 16666},
    };
    for (const sCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        sLoopClock clock = sLoopClock::Start(1.0f / 60.0f, testCase.ticksPerSecond, 5000);
        clock.pendingTicks = testCase.pendingTicks;
        const uint64_t due = clock.NextStepTick(testCase.timeScale);
        ASSERT_GT(due, clock.previous);
        sLoopClock atDue = clock;
        atDue.Advance(due, testCase.timeScale);
        EXPECT_GE(atDue.pendingTicks, atDue.periodTicks);
        sLoopClock justBefore = clock;
        justBefore.Advance(due - 1, testCase.timeScale);
        EXPECT_LT(justBefore.pendingTicks, justBefore.periodTicks);
    }

    sLoopClock clock = sLoopClock::Start(1.0f / 60.0f, 1000000, 5000);
    EXPECT_EQ(clock.NextStepTick(0.0f), 0u) << "stopped time brings no step";
    EXPECT_EQ(clock.NextStepTick(0.00001f), 0u) << "a step more than half a second away is none the renderer waits for";
    clock.pendingTicks = clock.periodTicks;
    EXPECT_EQ(clock.NextStepTick(1.0f), 5000u) << "a step already owed is due at once";
}

// The cut to half a second applies to the frame time and to the running total alike: 0.5 and then
// 0.5 + 0.01. Uncut, the total would reach 2.01.
TEST_F(ApplicationLoopTest, StallIsClampedForTheHooksAndTheTotals)
{
    RunWithIterationTimes({2000000, 10000});
    ASSERT_EQ(application.iterations.size(), 2u);
    EXPECT_FLOAT_EQ(application.iterations[0].frameSeconds, 0.5f);
    EXPECT_FLOAT_EQ(application.iterations[0].submitSystemSeconds, 0.5f);
    EXPECT_FLOAT_EQ(application.iterations[1].submitSystemSeconds, 0.51f);
}

TEST_F(ApplicationLoopTest, CounterGoingBackwardsCountsHalfASecond)
{
    ticks.readings = {5000000, 4000000};
    application.iterationLimit = 1;
    RunApplicationLoop(application, sFakeRenderer::HandOver());
    ASSERT_EQ(application.iterations.size(), 1u);
    EXPECT_FLOAT_EQ(application.iterations[0].frameSeconds, 0.5f);
    EXPECT_EQ(application.iterations[0].steps, 5);
}

// Five steps leave 116665, and the next 1000 makes that 117665. Five more leave 34330, two more
// leave 996, and the last iteration has too little for a step. The hook's count stays at one
// however many steps were taken.
TEST_F(ApplicationLoopTest, StepsDoneOnceForAnIterationWithStepsAndNeverWithout)
{
    RunWithIterationTimes({200000, 1000, 0, 0});
    std::vector<int> calls;
    for (const sIteration& iteration : application.iterations)
    {
        calls.push_back(iteration.stepsDoneCalls);
    }
    EXPECT_EQ(StepsPerIteration(application), (std::vector<int>{5, 5, 2, 0}));
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 0}));
}

// The earlier million ticks are one second. The 20000 new ones give one step of 16667 and leave
// 3333, so the count grows by the step alone while the reported time reaches 1.02 seconds.
TEST_F(ApplicationLoopTest, SimulatedTicksCarryOverFromEarlierRuns)
{
    application.simulatedTickCount = 1000000;
    RunWithIterationTimes({20000});
    EXPECT_EQ(application.simulatedTickCount, 1000000u + 16667u);
    EXPECT_FLOAT_EQ(application.iterations[0].elapsedSimulationSeconds, 1.02f);
}

// A time-out is retried within the same iteration, so three waits lead to a single frame and a
// single signal, with no message to the user.
TEST_F(ApplicationLoopTest, TimeOutsAreWaitedOutUntilTheRendererTakesTheFrame)
{
    sFakeRenderer::waitAnswers = {Results::TimeOut, Results::TimeOut, Results::Success};
    RunWithIterationTimes({1000});
    EXPECT_EQ(sFakeRenderer::waitCount, 3u);
    EXPECT_TRUE(application.iterations[0].isSubmitted);
    EXPECT_EQ(sFakeRenderer::signalCount, 1);
    EXPECT_TRUE(shown.texts.empty());
}

TEST_F(ApplicationLoopTest, ExitingWhileTheRendererTakesNoFrameEndsQuietly)
{
    sFakeRenderer::waitAnswers = {Results::TimeOut, Results::TimeOut, Results::TimeOut, Results::TimeOut};
    sFakeRenderer::exitAfterWaits = 2;
    RunWithIterationTimes({1000, 1000});
    EXPECT_EQ(sFakeRenderer::waitCount, 2u);
    // The frame never began: it reads its input only once the renderer has a buffer for it.
    EXPECT_TRUE(application.iterations.empty());
    EXPECT_EQ(sFakeRenderer::signalCount, 0);
    EXPECT_TRUE(shown.texts.empty());
    for (const std::string& line : LogLinesBeforeClosing())
    {
        EXPECT_EQ(line.find("Failed to wait"), std::string::npos) << line;
    }
}

TEST_F(ApplicationLoopTest, FailedWaitTellsTheUserAndEndsTheLoop)
{
    sFakeRenderer::waitAnswers = {Results::Success, Results::Failure};
    RunWithIterationTimes({1000, 1000, 1000});
    ASSERT_EQ(application.iterations.size(), 1u);
    EXPECT_TRUE(application.iterations[0].isSubmitted);
    EXPECT_EQ(sFakeRenderer::signalCount, 1);
    EXPECT_EQ(shown.texts,
              (std::vector<std::string>{
                  "Something unexpected went wrong and rendering can't continue (the application will now exit)"}));
    EXPECT_EQ(LogLinesBeforeClosing().back(), "Failed to wait for graphics data for a new frame to be submittable");
}

// The flag is set inside the very call that fails. The same failure that brings up a message while
// the program runs is then taken as part of shutting down.
TEST_F(ApplicationLoopTest, FailedWaitAfterExitIsSetSaysNothing)
{
    sFakeRenderer::waitAnswers = {Results::Failure};
    sFakeRenderer::exitAfterWaits = 1;
    RunWithIterationTimes({1000, 1000});
    EXPECT_TRUE(application.iterations.empty());
    EXPECT_TRUE(shown.texts.empty());
}

namespace
{
    // A clock that stands still but for what the test moves it by, and that moves to the end of every sleep.
    class cSteppedClock final : public Time::iTickSource
    {
    public:
        uint64_t now = 1000;
        std::vector<uint64_t> sleptUntil;

        cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
        {
            ticksPerSecond = kMicroseconds;
            return Results::Success;
        }
        uint64_t ReadTicks() override { return now; }
        void SleepUntil(const uint64_t ticks) override
        {
            sleptUntil.push_back(ticks);
            // The larger value keeps the clock from running backwards when the requested time has
            // already passed.
            now = std::max(now, ticks);
        }
    };

    // Reads the clock when it takes a frame's input; each frame then costs the drawing time given for it.
    class cPacedApplication final : public iApplication
    {
    public:
        // Must be set before the loop runs, as the hooks use it unchecked.
        cSteppedClock* clock = nullptr;
        std::vector<uint64_t> drawMicroseconds;
        std::vector<uint64_t> inputTicks;

        float GetSimulationPeriod() const override { return 1.0f / 60.0f; }
        void OnFrameInput() override { inputTicks.push_back(clock->now); }
        void OnSubmitFrame(float, float) override
        {
            // OnFrameInput has already added this frame's entry, so the size less one is the index
            // of the current frame. Submitting without taking input first would make the index
            // wrap.
            clock->now += drawMicroseconds[inputTicks.size() - 1];
            // Exits on the last drawing time given, which also keeps the index above in range.
            if (inputTicks.size() == drawMicroseconds.size())
            {
                isExiting.store(true);
            }
        }
        cResult Initialize() override { return Results::Success; }
        cResult CleanUp() override { return Results::Success; }
        const char* GetWindowTitle() const override { return "paced loop test"; }
        const char* GetWindowClassName() const override { return "paced loop test class"; }
    };

    cResult TakeFrameAtOnce(uint32_t)
    {
        return Results::Success;
    }

    // The renderer gives the buffer back once it has drawn the frame before, 7 ms after it was asked for.
    cSteppedClock* s_drawingClock = nullptr;
    cResult TakeFrameOnceTheOneBeforeIsDrawn(uint32_t)
    {
        s_drawingClock->now += 7000;
        return Results::Success;
    }
    void IgnoreTimes(float, float) {}
    void IgnoreNextStep(uint64_t) {}
    cResult SignalAtOnce()
    {
        return Results::Success;
    }

    // Runs the loop with the cap until it has taken a frame for each drawing time; gives the clock's readings
    // when each frame took its input.
    std::vector<uint64_t> RunPaced(const uint16_t cap, const std::vector<uint64_t>& drawMicroseconds,
                                   cSteppedClock& clock, cResult (*wait)(uint32_t) = TakeFrameAtOnce)
    {
        Time::SetTickSource(&clock);
        EXPECT_EQ(Time::Initialize(), Results::Success);
        cPacedApplication application;
        application.clock = &clock;
        application.maxFrameRate = cap;
        application.drawMicroseconds = drawMicroseconds;
        RunApplicationLoop(application, {wait, IgnoreTimes, SignalAtOnce, IgnoreNextStep});
        Time::SetTickSource(nullptr);
        return application.inputTicks;
    }
}

// Capped at 100 frames a second, a frame starts every 10 ms: the loop sleeps until then and only then reads the
// frame's input. A frame that takes longer than that is followed at once, and the pace starts again from it.
TEST(ApplicationLoopCapTest, FramesStartAtTheCapAndReadTheirInputAfterTheWait)
{
    // The first frame starts at once, at 1000. Drawn by 3000, it leaves a sleep until 11000. The
    // 25000 frame ends at 46000, past its due time of 31000, so the next starts there without a
    // sleep and the following one is due at 56000. The 9999 frame still sleeps for one tick, until
    // 66000, while the 10000 frame ends exactly when the next is due and needs none. Hence four
    // sleeps for seven frames.
    cSteppedClock clock;
    EXPECT_EQ(RunPaced(100, {2000, 2000, 25000, 2000, 9999, 10000, 2000}, clock),
              (std::vector<uint64_t>{1000, 11000, 21000, 46000, 56000, 66000, 76000}));
    EXPECT_EQ(clock.sleptUntil, (std::vector<uint64_t>{11000, 21000, 56000, 66000}));
}

TEST(ApplicationLoopCapTest, WithoutACapTheLoopNeverSleeps)
{
    cSteppedClock clock;
    // Each frame starts as soon as the one before is drawn, 2000 ticks later.
    EXPECT_EQ(RunPaced(0, {2000, 2000, 2000}, clock), (std::vector<uint64_t>{1000, 3000, 5000}));
    EXPECT_TRUE(clock.sleptUntil.empty());
}

// Input read before the wait for the renderer would be as old as the drawing of the frame before it when the frame
// is drawn; read after it, it is as fresh as the frame can have it.
TEST(ApplicationLoopPaceTest, AFrameReadsItsInputOnceTheRendererHasABufferForIt)
{
    cSteppedClock clock;
    s_drawingClock = &clock;
    // Drawing costs nothing here, so all the time passes in the wait: the first input is read at
    // 1000 + 7000. Input read before the wait would give 1000, 8000 and 15000.
    EXPECT_EQ(RunPaced(0, {0, 0, 0}, clock, TakeFrameOnceTheOneBeforeIsDrawn),
              (std::vector<uint64_t>{8000, 15000, 22000}));
    // The clock is local to this test, so the pointer must not be left aimed at it.
    s_drawingClock = nullptr;
}
