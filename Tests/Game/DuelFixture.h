#pragma once

#include <Game/DuelState.h>
#include <Game/Replay.h>
#include <Game/cDuel.h>
#include <Game/cVantrel.h>
#include <Input/iKeyStateSource.h>
#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    inline constexpr float kPeriod = 1.0f / 60.0f;

    struct sInputSpec
    {
        const char* name;
        float expiry;
        int16_t priority;
    };

    // The duel's four inputs with the shipped timing: dodge first, then jump, light, heavy.
    inline const std::vector<sInputSpec> kDuelInputs = {
        {"LightAttack", 0.3f, 1},
        {"HeavyAttack", 0.3f, 0},
        {"Dodge", 0.4f, 3},
        {"Jump", 0.25f, 2},
    };

    // The bytes of an input buffer file.
    inline std::string MakeInputBufferFile(uint8_t capacity, bool areDuplicatesAllowed,
        const std::vector<sInputSpec>& inputs)
    {
        std::string bytes = {0, 0, 0, 0, static_cast<char>(capacity), static_cast<char>(areDuplicatesAllowed),
            static_cast<char>(inputs.size()), 0};
        std::string names;
        for (const sInputSpec& input : inputs)
        {
            char expiry[4];
            std::memcpy(expiry, &input.expiry, 4);
            bytes.append(expiry, 4);
            bytes.push_back(static_cast<char>(input.priority & 0xFF));
            bytes.push_back(static_cast<char>((input.priority >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(names.size() & 0xFF));
            bytes.push_back(static_cast<char>(names.size() >> 8));
            names += input.name;
            names.push_back('\0');
        }
        return bytes + names;
    }

    // The bytes of a key-bindings asset for the actions, one key each, every event kind delivered: a letter for
    // the nine of the duel and its window (A for MoveLeft, B for MoveRight, ... I for Quit), a digit for the
    // practice tools and the save states (1 for Pause, 2 for FrameStep, 3 for FrameData, 4 for StepBack, 5 to 8
    // for SaveState, LoadState, PreviousStateSlot and NextStateSlot), away from the layouts' letters.
    inline std::string MakeKeyBindingsFile()
    {
        std::string bytes = "INPT";
        bytes += {2, 0, 1, 0, static_cast<char>(kActionCount), 0};
        for (int32_t id = 0; id < kActionCount; ++id)
        {
            const std::string name = GetActionName(static_cast<eAction>(id));
            bytes += {static_cast<char>(name.size()), 1, 7};
            bytes += name;
            const auto key = id < static_cast<int32_t>(eAction::Pause)
                                 ? static_cast<uint8_t>(Input::eKey::A) + id
                                 : static_cast<uint8_t>(Input::eKey::Digit1) + id - static_cast<int32_t>(eAction::Pause);
            bytes += {static_cast<char>(key), 0};
        }
        return bytes;
    }

    inline void WriteDuelData(const std::string& directory, const std::vector<sInputSpec>& inputs,
        uint8_t capacity = 4, bool areDuplicatesAllowed = false)
    {
        WriteWholeFile(directory + "/InputBuffers/combat.inputbuffer",
            MakeInputBufferFile(capacity, areDuplicatesAllowed, inputs));
        WriteWholeFile(directory + "/Input/duel.input", MakeKeyBindingsFile());
    }

    class cFakeKeyStates final : public Input::iKeyStateSource
    {
    public:
        bool IsKeyDown(Input::eKey key) const override { return isDown[static_cast<uint8_t>(key)]; }
        void Set(Input::eKey key, bool down) { isDown[static_cast<uint8_t>(key)] = down; }
        Input::sPointer GetPointer() const override { return pointer; }

        bool isDown[Input::kKeyCount] = {};
        Input::sPointer pointer;
    };

    // A replay output that keeps what it is given, or refuses it.
    class cMemoryOutput final : public iReplayOutput
    {
    public:
        bool Write(const char* data, size_t size) override
        {
            ++writeCount;
            if (isFailing)
            {
                return false;
            }
            text.append(data, size);
            return true;
        }

        bool TakeBack(const uint64_t size) override
        {
            if (isFailing || size > text.size())
            {
                return false;
            }
            text.resize(static_cast<size_t>(size));
            ++takeBackCount;
            return true;
        }

        std::string text;
        int writeCount = 0;
        int takeBackCount = 0;
        bool isFailing = false;
    };

    // The duel's state line at this step, line break included.
    inline std::string StateLine(uint64_t step, const cDuel& duel)
    {
        std::string line;
        WriteDuelState(sTextSink{[](void* context, const char* text, size_t size) {
                                     static_cast<std::string*>(context)->append(text, size);
                                 },
                           &line},
            step, duel);
        return line;
    }

    // Everything logged in this test so far, each line ending with "\n" (the file ends its lines with "\r\n" on
    // Windows); closes the log so that it reaches the file.
    inline std::string ReadLog()
    {
        Logging::CleanUp();
        std::string log;
        for (const std::string& line : SplitLines(ReadWholeFile(Logging::kFileName)))
        {
            log += line + "\n";
        }
        return log;
    }

    // The names of the duel's queued inputs, oldest first.
    inline std::vector<std::string> QueueNamesOf(const cDuel& duel)
    {
        std::vector<std::string> names;
        for (const auto& entry : duel.state.queue)
        {
            names.emplace_back(duel.inputBuffer.GetInputName(entry.input));
        }
        return names;
    }

    // The fixture's data in a private working folder, with the log opened there. A missing data file fails the
    // test.
    class cFixtureDataTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The log opens where the working folder is when it is first written: this test's own.
            Logging::CleanUp();
            LoadData(Inputs());
        }
        void TearDown() override { Logging::CleanUp(); }

        // The inputs of the fixture's input buffer file.
        virtual std::vector<sInputSpec> Inputs() const { return kDuelInputs; }

        // Writes the fixture's files under data/, loads them and starts a round.
        virtual void LoadData(const std::vector<sInputSpec>& inputs, uint8_t capacity = 4, bool duplicates = false) = 0;

        cScopedWorkingDirectory directory;
    };

    // A duel whose input buffer is loaded from fixture files, at the start of a round, stepped by hand.
    class cDuelTest : public cFixtureDataTest
    {
    protected:
        void LoadData(const std::vector<sInputSpec>& inputs, uint8_t capacity = 4, bool duplicates = false) override
        {
            WriteDuelData("data", inputs, capacity, duplicates);
            ASSERT_EQ(duel.inputBuffer.Load("data/InputBuffers/combat.inputbuffer"), Results::Success);
            duel.FindInputs();
            duel.ResetRound();
        }

        // Keeps the last step's outcome, and whether any step since the test cleared it changed the score.
        void Step(int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                outcome = duel.Step(kPeriod);
                hasScoreChanged |= outcome.hasScoreChanged;
            }
        }

        // Steps until the condition holds after a step; false if it did not within the limit.
        bool StepUntil(const std::function<bool()>& condition, int stepLimit = 2000)
        {
            for (int i = 0; i < stepLimit; ++i)
            {
                Step();
                if (condition())
                {
                    return true;
                }
            }
            return false;
        }

        void Press(eAction action) { duel.ApplyAction(action, Input::eEvent::Pressed); }

        std::vector<std::string> QueueNames() const { return QueueNamesOf(duel); }

        // Places both fighters.
        void Place(float playerX, float enemyX)
        {
            duel.state.player.x = playerX;
            duel.state.enemy.x = enemyX;
        }

        cDuel duel;
        sStepOutcome outcome;
        bool hasScoreChanged = false;
    };

    // A duel session whose input data is loaded from fixture files, at the start of a round: its key bindings
    // deliver the actions to it as the game's would, and it is stepped by hand as the loop would step it.
    class cSessionTest : public cFixtureDataTest
    {
    protected:
        void LoadData(const std::vector<sInputSpec>& inputs, uint8_t capacity = 4, bool duplicates = false) override
        {
            WriteDuelData("data", inputs, capacity, duplicates);
            ASSERT_EQ(session.LoadInputData("data", keyBindings, &Deliver, &session), Results::Success);
            duel.ResetRound();
        }

        void Step(int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                sStepOutcome outcome;
                session.Step(kPeriod, outcome);
            }
        }

        eScreenRequest Press(eAction action) { return session.OnAction(action, Input::eEvent::Pressed); }

        // Watches the replay of this text from its first step.
        void Watch(const std::string& text)
        {
            sReplay replay;
            std::string message;
            ASSERT_EQ(ParseReplay(text, "watched", replay, message), Results::Success) << message;
            ASSERT_EQ(session.PlayReplay(std::move(replay)), Results::Success);
        }

        std::vector<std::string> QueueNames() const { return QueueNamesOf(duel); }

        cFakeKeyStates keys;
        Input::cKeyBindings keyBindings{keys};
        cDuelSession session;
        cDuel& duel = session.ArrangeDuel();

    private:
        static void Deliver(int32_t actionId, Input::eEvent event, void* session)
        {
            static_cast<cDuelSession*>(session)->OnAction(static_cast<eAction>(actionId), event);
        }
    };

    // The game's own main window, for fake window services.
    inline char s_gameWindowObject;
    inline Platform::sWindow* const kGameWindow = reinterpret_cast<Platform::sWindow*>(&s_gameWindowObject);

    // The game's window, always in front, taking every title and close at once.
    inline const sWindowServices kWindowInFront = {
        [](const Platform::sWindow* window) { return window == kGameWindow; },
        [](Platform::sWindow*) -> cResult { return Results::Success; },
        [](Platform::sWindow*, const char*, uint32_t) -> cResult { return Results::Success; },
        [] { return false; },
    };

    // A game whose input data is loaded from fixture files, at the start of a round, its window in front: its
    // actions arrive as the key bindings deliver them, and it is stepped by hand as the loop would step it.
    class cGameTest : public cFixtureDataTest
    {
    protected:
        void LoadData(const std::vector<sInputSpec>& inputs, uint8_t capacity = 4, bool duplicates = false) override
        {
            WriteDuelData("data", inputs, capacity, duplicates);
            ASSERT_EQ(game.LoadInputData("data"), Results::Success);
            duel.ResetRound();
            screen.UpdateView();
            game.mainWindow.store(kGameWindow);
        }

        void Step(int count = 1)
        {
            for (int i = 0; i < count; ++i)
            {
                game.OnSimulationStep(kPeriod);
            }
        }

        void Press(eAction action)
        {
            cVantrel::OnAction(static_cast<int32_t>(action), Input::eEvent::Pressed, &game);
        }

        std::vector<std::string> QueueNames() const { return QueueNamesOf(duel); }

        cFakeKeyStates keys;
        cVantrel game{keys, kWindowInFront};
        cDuelScreen& screen = game.GetDuelScreen();
        cDuel& duel = screen.GetSession().ArrangeDuel();
    };
}
