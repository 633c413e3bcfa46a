// The game's start-up and shut-down with a real device: the scene's effect and 21 meshes, the input data, the
// demo switch and what is logged.

#include "SceneFixture.sdl.h"

#include <Graphics/FrameHandOver.h>
#include <Graphics/GlyphGeometry.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevrak::test
{
    namespace
    {
        using Graphics::sRenderObject;
        using Graphics::sVector;

        // Compares position alone, each part within gtest's float tolerance of 4 units in the last
        // place, so a value reached by sums still matches. The name in `what` tells which object
        // failed, since every failure is reported from these same lines.
        void ExpectAt(const sRenderObject& object, const sVector& position, const std::string& what)
        {
            EXPECT_FLOAT_EQ(object.motionState.position.x, position.x) << what;
            EXPECT_FLOAT_EQ(object.motionState.position.y, position.y) << what;
            EXPECT_FLOAT_EQ(object.motionState.position.z, position.z) << what;
        }

        // The count a counted object has now.
        template <typename tCounted>
        uint16_t CountOf(tCounted& object)
        {
            // Release returns the count that is left, so one reference is taken and given back to
            // read it, and the object ends as it was. The caller's object must already be held by
            // someone: with no other reference, this Release would be the last one.
            object.AddReference();
            return object.Release();
        }

        // C++ division rounds towards zero, which would put a pixel just left of the grid into
        // cell 0. With a divisor of 8, -3 gives 0 with remainder -3, so 1 is taken off and the
        // result is -1; -8 leaves no remainder and stays -1. The divisor must be positive, as the
        // remainder takes the sign of the value.
        long FloorDivide(const long value, const long divisor)
        {
            return value / divisor - (value % divisor < 0 ? 1 : 0);
        }

        // A glyph's own rectangles in whole pixels from its cell's top left: left, top, right, bottom.
        using tRectangles = std::vector<std::array<long, 4>>;

        // The text a frame draws with the font, line by line from the top, each line's glyphs from the left;
        // spaces draw nothing, so they are not there. Each text drawn is its shadows' quads, then as many of its
        // glyphs' own; a glyph pixel's size is how far a shadow lies from its quad. The text's cell grid is the
        // one where every cell's rectangles are exactly some glyph's.
        std::vector<std::string> SubmittedText(const Graphics::sRenderData& data, const Graphics::cFont& font)
        {
            Graphics::sFontData glyphs;
            // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
            // can't be used in a function that returns one.
            EXPECT_EQ(Graphics::LoadFontFile(cDuelView::kFontPath, glyphs), Results::Success);
            const long width = glyphs.cellWidth;
            const long height = glyphs.cellHeight;
            // The reverse of the font: from a glyph's rectangles to its character. The rectangles
            // are compared in order, so a drawn glyph is recognized when its quads come in the
            // order in which MakeGlyphGeometry makes them.
            std::map<tRectangles, char> characters;
            auto geometry = std::make_unique<Graphics::sGlyphGeometry>();
            // The printable ASCII characters without the space, which has no rectangles to
            // recognize. Find's result is used unchecked, so the font must hold each of these
            // codes.
            for (int code = '!'; code <= '~'; ++code)
            {
                Graphics::MakeGlyphGeometry(*glyphs.Find(static_cast<char>(code)), glyphs.cellWidth,
                                            glyphs.cellHeight, *geometry);
                tRectangles own;
                // The first half of a glyph's vertices are its shadows and the second half its own
                // quads, four vertices each. Starting at the half leaves the shadows out of the
                // key.
                for (uint32_t v = geometry->vertexCount / 2; v < geometry->vertexCount; v += 4)
                {
                    const Graphics::sMeshVertex* const corner = &geometry->vertices[v];
                    // Corner 0 is the top left and corner 2 the bottom right. The mesh's y grows
                    // upwards and pixel rows count downwards, hence the minus signs.
                    own.push_back({std::lround(corner[0].x), std::lround(-corner[0].y), std::lround(corner[2].x),
                                   std::lround(-corner[2].y)});
                }
                // Should two characters have the same rectangles, emplace keeps the first, so both
                // would be read as the one with the lower code.
                characters.emplace(own, static_cast<char>(code));
            }

            // Top of each line (in hundred-thousandths of the frame), then left: a line's glyphs share their top.
            std::map<long, std::map<long, char>, std::greater<>> lines;
            for (uint32_t call = 0; call < data.drawCallCount; ++call)
            {
                const Graphics::sDrawCall& drawCall = data.drawCalls[call];
                // Draw calls that show another mesh are scenery and carry no text of this font.
                if (drawCall.textMesh != font.GetMesh())
                {
                    continue;
                }
                const Graphics::sMeshVertex* quad = data.textVertices + 4 * drawCall.firstTextQuad;
                const Graphics::sMeshVertex* const end = quad + 4 * drawCall.textQuadCount;
                // A draw call can hold several texts one after another. Each turn reads one of
                // them, a run of shadow quads and as many glyph quads, and moves on by both.
                while (quad != end)
                {
                    size_t count = 0;
                    // The shadows are told from the glyphs by their shade of red alone, so the
                    // length of this run is the number of quads the text has of its own.
                    while (quad + 4 * count != end && quad[4 * count].red == Graphics::kGlyphShadowShade)
                    {
                        ++count;
                    }
                    const Graphics::sMeshVertex* const own = quad + 4 * count;
                    // The shadow lies one glyph pixel right of and below its quad, so both
                    // differences are positive. They turn frame units into pixels below, whatever
                    // scale the text is drawn at.
                    const float pixelWidth = quad[0].x - own[0].x;
                    const float pixelHeight = own[0].y - quad[0].y;
                    // Each glyph the first rectangle could be the first of gives a grid to try.
                    std::map<std::pair<long, long>, tRectangles> cells;
                    for (const auto& [first, character] : characters)
                    {
                        // Supposes that the first quad is this character's first rectangle and
                        // works out where the cell would begin, in pixels. If the quad starts at
                        // pixel 37 and the character's first rectangle at 1, the grid starts at
                        // 36.
                        const double left = own[0].x / pixelWidth - first[0][0];
                        const double top = -own[0].y / pixelHeight - first[0][1];
                        cells.clear();
                        for (size_t i = 0; i < count; ++i)
                        {
                            const Graphics::sMeshVertex* const corner = own + 4 * i;
                            const long x = std::lround(corner[0].x / pixelWidth - left);
                            const long y = std::lround(-corner[0].y / pixelHeight - top);
                            // Rounded down: a line's glyphs may start left of the first one's.
                            const std::pair<long, long> cell{FloorDivide(y, height), FloorDivide(x, width)};
                            cells[cell].push_back({x - cell.second * width, y - cell.first * height,
                                                   std::lround(corner[2].x / pixelWidth - left) - cell.second * width,
                                                   std::lround(-corner[2].y / pixelHeight - top) - cell.first * height});
                        }
                        // A wrong first character shifts the grid, so that some cell's rectangles
                        // match no glyph. One such cell rules the guess out.
                        const bool isGrid = std::all_of(cells.begin(), cells.end(), [&](const auto& cell) {
                            return characters.count(cell.second) == 1;
                        });
                        if (isGrid)
                        {
                            for (const auto& [at, rectangles] : cells)
                            {
                                // Back from pixels to frame units, with y turned upwards again, so
                                // that texts drawn at different scales can be put in one order.
                                const double cellTop = -(top + at.first * height) * pixelHeight;
                                const double cellLeft = (left + at.second * width) * pixelWidth;
                                // Rounding to hundred-thousandths makes positions that differ by
                                // float noise the same key: 0.400001 and 0.4 both give 40000. Thus
                                // separate texts with the same top join into one line, as the
                                // score and the names do.
                                lines[std::lround(cellTop * 1e5)][std::lround(cellLeft * 1e5)] = characters[rectangles];
                            }
                            // The first grid that fits is taken. A text for which none fits adds
                            // nothing to the lines, and the comparison in the test then shows it
                            // missing.
                            break;
                        }
                    }
                    quad = own + 4 * count;
                }
            }
            std::vector<std::string> texts;
            for (const auto& [top, glyphsOfLine] : lines)
            {
                std::string text;
                for (const auto& [left, character] : glyphsOfLine)
                {
                    text += character;
                }
                texts.push_back(text);
            }
            return texts;
        }

        // Finds the text anywhere within a single line. An empty list gives false, so a check that
        // something is absent needs another check that the log has lines.
        bool Contains(const std::vector<std::string>& lines, const std::string& text)
        {
            for (const std::string& line : lines)
            {
                if (line.find(text) != std::string::npos)
                {
                    return true;
                }
            }
            return false;
        }
    }

    // Checks the scene through the references it takes as well as through its values: each object
    // that shows a mesh or the effect holds one, and after Release the counts must be back to what
    // the test itself holds.
    TEST_F(cSceneTest, SetUpLoadsTheEffectAndMeshesAndPlacesCameraAndObjectsAndReleaseLetsGoOfAll)
    {
        LinkBuiltGraphicsData();
        cDuelView view;
        const sDuelScene& scene = view.GetScene();
        ASSERT_EQ(view.SetUp(), Results::Success) << ReadLog();
        ASSERT_NE(scene.effect, nullptr);
        EXPECT_TRUE(scene.effect->IsLoaded());
        for (const Graphics::cMesh* mesh : scene.meshes)
        {
            ASSERT_NE(mesh, nullptr);
        }

        // A default object sits at the origin, so the other positions checked below must have come
        // from the set-up.
        ExpectAt(sRenderObject(), {}, "nothing");
        EXPECT_FLOAT_EQ(scene.camera.motion.position.y, 2.4f);
        EXPECT_FLOAT_EQ(scene.camera.motion.position.z, 9.0f);
        // A quaternion holds half the angle: -4.5 degrees in radians here means the camera is
        // turned by -9 degrees about the x axis. The field of view below is 45 degrees in radians.
        EXPECT_FLOAT_EQ(scene.camera.motion.orientation.w, std::cos(-4.5f * 0.017453292f));
        EXPECT_FLOAT_EQ(scene.camera.motion.orientation.x, std::sin(-4.5f * 0.017453292f));
        EXPECT_FLOAT_EQ(scene.camera.fieldOfViewY, 0.7853982f);

        const std::pair<const sRenderObject*, Scene::eMesh> shows[] = {{&scene.floorObject, Scene::Floor},
            {&scene.pillarObjects[3], Scene::Pillar}, {&scene.playerObject, Scene::PlayerStanding},
            {&scene.enemyObject, Scene::EnemyStanding}, {&scene.playerShadowObject, Scene::Shadow},
            {&scene.enemyShadowObject, Scene::Shadow}, {&scene.sparkObject, Scene::Spark},
            {&scene.playerPipObjects[4], Scene::PipPlayer}, {&scene.enemyPipObjects[11], Scene::PipEnemy},
            {&scene.slotFrameObjects[2], Scene::SlotFrame}, {&scene.slotIconObjects[3], Scene::SlotLight}};
        for (const auto& [object, mesh] : shows)
        {
            EXPECT_EQ(object->GetMesh(), scene.meshes[mesh]) << Scene::kMeshPaths[mesh];
            EXPECT_EQ(object->GetEffect(), scene.effect);
        }
        ExpectAt(scene.pillarObjects[0], {-4.8f, 0, -1.6f}, "pillar 0");
        ExpectAt(scene.pillarObjects[3], {2.4f, 0, -4.2f}, "pillar 3");
        // The player's pips run right from -4.5 in steps of 0.3, the enemy's run left from 4.5:
        // pip 11 is at 4.5 - 11 * 0.3 = 1.2.
        ExpectAt(scene.playerPipObjects[0], {-4.5f, 4.15f, 0}, "player pip 0");
        ExpectAt(scene.playerPipObjects[1], {-4.2f, 4.15f, 0}, "player pip 1");
        ExpectAt(scene.enemyPipObjects[0], {4.5f, 4.15f, 0}, "enemy pip 0");
        ExpectAt(scene.enemyPipObjects[11], {1.2f, 4.15f, 0}, "enemy pip 11");
        ExpectAt(scene.slotFrameObjects[0], {-4.15f, 3.55f, -0.1f}, "slot frame 0");
        ExpectAt(scene.slotIconObjects[3], {-1.15f, 3.55f, 0}, "slot icon 3");

        // One reference per object that shows it, besides the game's own.
        EXPECT_EQ(CountOf(*scene.meshes[Scene::Pillar]), 5);
        // No object shows the empty pip after the set-up, so the scene's own reference is the one
        // there is. The four pillars make it 5 for their mesh.
        EXPECT_EQ(CountOf(*scene.meshes[Scene::PipEmpty]), 1);
        EXPECT_EQ(CountOf(*scene.effect), 1 + 35);

        // Held here too, they show that the scene gave back every reference it had.
        Graphics::cMesh* const pillar = scene.meshes[Scene::Pillar];
        // The pointers are copied because Release sets the scene's own to null, and the references
        // taken next keep both objects alive to be counted afterwards.
        Graphics::cEffect* const effect = scene.effect;
        pillar->AddReference();
        effect->AddReference();
        view.Release();
        // A second Release must find nothing left to give back. Had it let go of a reference
        // again, the test's own would be gone and the counts below would be wrong.
        view.Release();
        EXPECT_EQ(pillar->Release(), 0);
        EXPECT_EQ(effect->Release(), 0);
        EXPECT_EQ(scene.effect, nullptr);
        EXPECT_EQ(scene.meshes[Scene::Floor], nullptr);
        EXPECT_EQ(scene.pillarObjects[2].GetMesh(), nullptr);
        EXPECT_EQ(scene.slotIconObjects[0].GetEffect(), nullptr);
    }

    // Sets the duel's state by hand, submits a frame and reads the text back from its vertices.
    // The expected lines have no spaces, since a space draws no quad.
    TEST_F(cSceneTest, AFrameDrawsTheScoreTheResultThePauseTheLayoutAndTheFrameDataAsText)
    {
        LinkBuiltGraphicsData();
        WriteDuelData("data", kDuelInputs);
        cDuelView view;
        cDuelSession session;
        cFakeKeyStates keys;
        Input::cKeyBindings bindings{keys};
        ASSERT_EQ(view.SetUp(), Results::Success) << ReadLog();
        // The callback does nothing: the test passes its presses straight to OnAction and needs
        // the loaded data just for the session to run.
        ASSERT_EQ(session.LoadInputData("data", bindings, [](int32_t, Input::eEvent, void*) {}, nullptr),
            Results::Success) << ReadLog();
        ASSERT_TRUE(view.GetFont().IsLoaded()) << ReadLog();
        session.StartRound();
        cDuel& duel = session.ArrangeDuel();
        Graphics::sRenderData& data = Graphics::GetRenderDataBeingSubmitted();

        bool isLayoutB = false;
        // Drops the previous frame's draw calls first, so that the text read back is that of this
        // frame alone. The layout flag is captured by reference, so setting it between calls takes
        // effect.
        const auto submit = [&] {
            Graphics::ReleaseDrawCalls(data);
            view.Submit(session, {1.0f, isLayoutB});
            return SubmittedText(data, view.GetFont());
        };
        EXPECT_EQ(submit(), (std::vector<std::string>{"You0-0Enemy", "LayoutA"}));

        duel.state.playerRoundWins = 2;
        duel.state.enemyRoundWins = 1;
        duel.state.enemy.state = eEnemyState::Dead;
        session.OnAction(eAction::Pause, Input::eEvent::Pressed);
        isLayoutB = true;
        duel.isDemoMode = true;
        EXPECT_EQ(submit(), (std::vector<std::string>{"You2-1Enemy", "YOUWIN", "R:restart", "PAUSED",
                                                      "P:resumePeriod:onestep", "DEMOLayoutB"}));

        // The enemy is brought back to life before the player dies, so the result follows from the
        // player alone. The second press of Pause ends the pause that the first began.
        duel.state.enemy.state = eEnemyState::Idle;
        duel.state.player.state = ePlayerState::Dead;
        session.OnAction(eAction::Pause, Input::eEvent::Pressed);
        session.OnAction(eAction::FrameData, Input::eEvent::Pressed);
        const std::vector<std::string> shown = submit();
        // The score, two lines of result, three of frame data and the bottom line make 7, which
        // leaves no room for the two pause lines. The check comes before the indexing that relies
        // on it.
        ASSERT_EQ(shown.size(), 7u);
        EXPECT_EQ(shown[1], "YOULOSE");
        EXPECT_EQ(shown[3], "YOUDEAD0stop0");
        EXPECT_EQ(shown[4], "ENEMYIDLE0stop0");
        EXPECT_EQ(shown[5], "QUEUE-");

        // The draw calls belong to the graphics system's frame data and not to the view, so the
        // last ones are released before the view lets go of its meshes.
        Graphics::ReleaseDrawCalls(data);
        view.Release();
    }

    TEST_F(cSceneTest, AMissingMeshStopsTheSetUpAndReleaseGivesBackWhatWasLoaded)
    {
        // The number is how many meshes come before the missing one in loading order: with
        // shadow.mesh missing, meshes 0 and 1 are loaded and the rest stay null.
        for (const auto& [file, loaded] : {std::pair{"pillar.mesh", 1}, std::pair{"shadow.mesh", 2}})
        {
            SCOPED_TRACE(file);
            cScopedWorkingDirectory caseDirectory;
            // Closes the log of the case before, so that this case's log begins anew in its own
            // directory, where its lines can be counted.
            Logging::CleanUp();
            LinkBuiltGraphicsData(file);
            cDuelView view;
            const sDuelScene& scene = view.GetScene();
            EXPECT_EQ(view.SetUp(), Results::InvalidFile);
            for (int i = 0; i < static_cast<int>(Scene::kMeshCount); ++i)
            {
                EXPECT_EQ(scene.meshes[i] != nullptr, i < loaded) << Scene::kMeshPaths[i];
            }
            EXPECT_EQ(scene.floorObject.GetMesh(), nullptr) << "no object is given anything";

            // Copies the pointers of the loaded meshes, since Release clears the scene's array.
            // With a reference taken on each, a final count of 0 shows that the view kept none.
            std::vector<Graphics::cMesh*> held(scene.meshes, scene.meshes + loaded);
            Graphics::cEffect* const effect = scene.effect;
            ASSERT_NE(effect, nullptr);
            effect->AddReference();
            for (Graphics::cMesh* mesh : held)
            {
                mesh->AddReference();
            }
            view.Release();
            EXPECT_EQ(effect->Release(), 0);
            for (Graphics::cMesh* mesh : held)
            {
                EXPECT_EQ(mesh->Release(), 0);
            }

            const std::vector<std::string> lines = SplitLines(ReadLog());
            const std::string path = std::string("data/Meshes/") + file;
            // The opening line, the reader's reason, the scene's own report and the closing line.
            // The reason is compared by its start, as rfind with position 0 matches nowhere else.
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_EQ(lines[1].rfind("The mesh file " + path + " couldn't be loaded: ", 0), 0u) << lines[1];
            EXPECT_EQ(lines[2], "The mesh " + path + " couldn't be loaded");
        }
    }

    TEST_F(cSceneTest, ASceneThatCannotBeSetUpStopsTheStartBeforeTheInputDataAndCleanUpStillRuns)
    {
        // No input data at all: its loaders would log if they ran.
        LinkBuiltGraphicsData("dovik_dead.mesh");
        cVantrel game;
        const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
        const sDuelScene& scene = game.GetDuelScreen().GetView().GetScene();
        EXPECT_EQ(game.Initialize(), Results::InvalidFile);
        // The light attack still has no input and the player no health, so neither the key
        // bindings nor the round was reached after the scene failed.
        EXPECT_EQ(duel.lightAttackInput, Input::kNoInput);
        EXPECT_EQ(duel.state.player.health, 0) << "no round was started";
        // Cleaning up must work after a failed start and also a second time. Each call logs its
        // line, which is why two stand before the log's closing line.
        EXPECT_EQ(game.CleanUp(), Results::Success);
        EXPECT_EQ(game.CleanUp(), Results::Success);
        EXPECT_EQ(scene.effect, nullptr);
        EXPECT_EQ(scene.meshes[Scene::Floor], nullptr);

        const std::vector<std::string> lines = SplitLines(ReadLog());
        EXPECT_TRUE(Contains(lines, "The mesh data/Meshes/dovik_dead.mesh couldn't be loaded"));
        EXPECT_FALSE(Contains(lines, "input")) << "the input data was not read";
        EXPECT_EQ(lines[lines.size() - 3], "Vantrel was cleaned up");
        EXPECT_EQ(lines[lines.size() - 2], "Vantrel was cleaned up");
    }

    struct sLoadCase
    {
        // Also the last part of the test's name, so it must be unique and made of letters and
        // digits.
        const char* name;
        bool writesInputBuffer;
        bool writesValidBindings;
        const char* expectedLogStart;

        // gtest finds this by argument lookup and prints the name in place of the struct's raw
        // bytes.
        friend void PrintTo(const sLoadCase& load, std::ostream* stream) { *stream << load.name; }
    };

    class cInputDataTest : public cSceneTest, public ::testing::WithParamInterface<sLoadCase>
    {
    };

    TEST_P(cInputDataTest, AFailedLoadIsLoggedAndReturned)
    {
        const sLoadCase& load = GetParam();
        LinkBuiltGraphicsData();
        if (load.writesInputBuffer)
        {
            WriteWholeFile("data/InputBuffers/combat.inputbuffer", MakeInputBufferFile(4, false, kDuelInputs));
        }
        // Each case has one fault: where the input buffer is left out the bindings are valid, and
        // where it is written the bindings are four bytes that end too early.
        WriteWholeFile("data/Input/duel.input", load.writesValidBindings ? MakeKeyBindingsFile() : "INPT");

        cVantrel game;
        const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
        EXPECT_EQ(game.Initialize(), Results::InvalidFile);
        const std::vector<std::string> lines = SplitLines(ReadLog());
        // The log is read before CleanUp adds to it, so the failure stands alone between the
        // opening and the closing line.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1].rfind(load.expectedLogStart, 0), 0u) << lines[1];
        EXPECT_EQ(duel.state.player.health, 0) << "no round was started";
        EXPECT_EQ(game.CleanUp(), Results::Success);
    }

    INSTANTIATE_TEST_SUITE_P(Failures, cInputDataTest, ::testing::Values(
        sLoadCase{"NoInputBuffer", false, true,
            "The input buffer file data/InputBuffers/combat.inputbuffer couldn't be loaded: "},
        sLoadCase{"BadKeyBindings", true, false, "The key bindings couldn't be loaded: "}),
        [](const auto& testCase) { return std::string(testCase.param.name); });

    TEST_F(cSceneTest, InitializeReadsTheDemoSwitchStartsARoundAndLogs)
    {
        // The first character decides: what begins with 1 turns the demo on, even "10" and "1abc",
        // and an empty or missing value leaves it off.
        const std::pair<const char*, bool> switches[] = {{"1", true}, {"10", true}, {"1abc", true}, {"0", false},
            {"", false}, {"yes", false}, {nullptr, false}};
        for (const auto& [value, isDemo] : switches)
        {
            cScopedWorkingDirectory caseDirectory;
            Logging::CleanUp();
            LinkBuiltGraphicsData();
            WriteDuelData("data", kDuelInputs);
            if (value != nullptr)
            {
                ::setenv("VANTREL_AUTOPLAY", value, 1);
            }
            else
            {
                ::unsetenv("VANTREL_AUTOPLAY");
            }
            cVantrel game;
            const cDuel& duel = game.GetDuelScreen().GetSession().GetDuel();
            const sDuelScene& scene = game.GetDuelScreen().GetView().GetScene();
            const std::string label = value != nullptr ? value : "(not set)";
            ASSERT_EQ(game.Initialize(), Results::Success) << label;
            EXPECT_EQ(duel.isDemoMode, isDemo) << label;
            // Health and decision time have their starting values, which shows that Initialize
            // also began a round.
            EXPECT_EQ(duel.state.player.health, 5);
            EXPECT_EQ(duel.state.enemy.decisionTime, 1.2f);
            // The round's first presentation update has placed the fighters.
            EXPECT_FLOAT_EQ(scene.playerObject.motionState.position.x, -2.5f);
            EXPECT_FLOAT_EQ(scene.enemyObject.motionState.position.x, 2.5f);
            EXPECT_EQ(game.CleanUp(), Results::Success);
            EXPECT_EQ(game.CleanUp(), Results::Success);
            // Before it, the user settings (read once per process), where this run is recorded and what became of
            // its sound (which depends on the machine's audio).
            const std::vector<std::string> lines = SplitLines(ReadLog());
            // The lines below are counted from the end, because what comes before them varies. The
            // last four are the initialization, two clean-ups and the closing line, so the search
            // for the recording leaves them out.
            ASSERT_GE(lines.size(), 6u) << label;
            const size_t last = lines.size() - 1;  // the log's closing line
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end() - 4, [](const std::string& line) {
                return line.rfind("Recording this run in \"replays/", 0) == 0;
            })) << label;
            EXPECT_EQ(lines[last - 3], isDemo ? "Vantrel was initialized (demo mode)" : "Vantrel was initialized")
                << label;
            EXPECT_EQ(lines[last - 2], "Vantrel was cleaned up");
            EXPECT_EQ(lines[last - 1], "Vantrel was cleaned up");
        }
        ::unsetenv("VANTREL_AUTOPLAY");
    }
}
