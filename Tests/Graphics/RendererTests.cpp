// Drawing through the real device and reading the picture back, failures to start and spoiled shaders; the
// same checks on every back end, in the words of each.

#include "RendererFixture.h"

#include <Graphics/GlyphGeometry.h>
#include <Support/RunProgram.h>

#include <algorithm>
#include <memory>
#include <map>
#include <cstring>

using namespace tevrak;
using namespace tevrak::Graphics;
using namespace tevrak::test;

namespace
{
    // Cosine and sine of 45 degrees, half of a quarter turn, as a unit quaternion needs them:
    // {kHalf, 0, 0, kHalf} turns by 90 degrees about z.
    const float kHalf = std::sqrt(0.5f);
    // The scalar part comes first: the cosine of 90 degrees is 0, and the sine, 1, stands at y.
    // With another order of the parts this would turn about another axis.
    constexpr sQuaternion kHalfTurnAboutY{0, 0, 1, 0};
    // The game's font, as the build writes it.
    constexpr const char* kFontPath = "data/Fonts/vantrel.font";

    sVector Plus(const sVector& a, const sVector& b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }

    // Reads the log afresh at each call. An empty log gives an empty string, since back() on an
    // empty vector is undefined.
    std::string LastLogLine()
    {
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        return lines.empty() ? "" : lines.back();
    }
}

// The second frame has another colour than the first, so a clear colour kept from the frame before
// would show. kClearPixel is kClearColor times 255: 0.2, 0.4 and 0.6 give 51, 102 and 153.
TEST_F(RendererTest, AFrameWithoutDrawCallsIsClearedToItsColour)
{
    DrawFrame(kClearColor);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSize - 1, kSize - 1}, std::pair{kSize / 2, kSize / 3}})
    {
        EXPECT_EQ(PixelAt(x, y), kClearPixel) << x << ", " << y;
    }
    DrawFrame({1, 1, 1});
    EXPECT_EQ(PixelAt(5, 5), (sPixel{255, 255, 255}));
}

// PixelOf turns points of the scene into pixels. In the first case the inside point is (-1, -0.2,
// -2), which projects to (-0.5, -0.1) and so to pixel (16, 35); the outside point projects to
// (-0.5, -0.35), pixel (16, 43).
TEST_F(RendererTest, ATriangleIsDrawnInItsColourWhereItsTransformPutsIt)
{
    struct sCase
    {
        const char* name;
        sVector position;
        sQuaternion orientation;
        sVector inside;   // offsets from the position of a point on the triangle and of one beside it
        sVector outside;
    };
    const sCase cases[] = {
        {"left of the middle", {-1, 0, -2}, {}, {0, -0.2f, 0}, {0, -0.7f, 0}},
        {"up and right, farther away", {1, 1, -3}, {}, {0, -0.2f, 0}, {0, -0.7f, 0}},
        // A quarter turn about z takes the triangle's base from below it to its right.
        {"turned a quarter about z", {0, 0, -2}, {kHalf, 0, 0, kHalf}, {0.2f, 0, 0}, {0.7f, 0, 0}},
    };
    cMesh* const triangle = LoadMesh("triangle");
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Place takes the fixture's first object again, so the number of cases isn't bound by its
        // array of eight. DrawFrame has finished with the previous case's frame by now.
        objectCount = 0;
        sRenderObject& object = Place(triangle, c.position, c.orientation);
        DrawFrame(kClearColor, [&] { object.Submit(0); });
        EXPECT_EQ(PixelOf(Plus(c.position, c.inside)), kRed);
        EXPECT_EQ(PixelOf(Plus(c.position, c.outside)), kClearPixel);
        // Nothing else is drawn: the opposite side of the picture keeps the clear colour.
        EXPECT_EQ(PixelOf({-c.position.x - 0.3f, -c.position.y - 0.3f, c.position.z}), kClearPixel);
    }
}

// Both points checked have the x of their triangle's position, so they lie on the axis of the half
// turn and stay under the turned triangle too. Culling is what leaves the second one clear.
TEST_F(RendererTest, BackFacesAreCulled)
{
    cMesh* const triangle = LoadMesh("triangle");
    sRenderObject& front = Place(triangle, {-1, 0, -2});
    sRenderObject& back = Place(triangle, {1, 0, -2}, kHalfTurnAboutY);
    DrawFrame(kClearColor, [&] {
        front.Submit(0);
        back.Submit(0);
    });
    EXPECT_EQ(PixelOf({-1, -0.2f, -2}), kRed);
    EXPECT_EQ(PixelOf({1, -0.2f, -2}), kClearPixel);

    // A closed shape shows the face that points at the camera.
    cMesh* const cube = LoadMesh("cube");
    // The half turn brings the cube's own -z side round to the camera, so green is the colour
    // expected of that side.
    sRenderObject& turnedCube = Place(cube, {0, 0, -3}, kHalfTurnAboutY);
    DrawFrame(kClearColor, [&] { turnedCube.Submit(0); });
    EXPECT_EQ(PixelOf({0, 0, -3}), kGreen);
}

// Both orders are drawn for both arrangements because without a depth test the last shape drawn
// would win: two of the four cases would still pass and the other two fail.
TEST_F(RendererTest, NearerSurfacesHideFartherOnesWhateverTheOrder)
{
    cMesh* const quad = LoadMesh("quad");
    cMesh* const triangle = LoadMesh("triangle");
    struct sCase
    {
        const char* name;
        float quadZ;
        float triangleZ;
        bool isTriangleFirst;
        sPixel expected;
    };
    const sCase cases[] = {
        {"triangle behind, drawn last", -2, -3, false, kGreen},
        {"triangle behind, drawn first", -2, -3, true, kGreen},
        {"triangle in front, drawn last", -3, -2, false, kRed},
        {"triangle in front, drawn first", -3, -2, true, kRed},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        objectCount = 0;
        sRenderObject& quadObject = Place(quad, {0, 0, c.quadZ});
        sRenderObject& triangleObject = Place(triangle, {0, 0, c.triangleZ});
        DrawFrame(kClearColor, [&] {
            (c.isTriangleFirst ? triangleObject : quadObject).Submit(0);
            (c.isTriangleFirst ? quadObject : triangleObject).Submit(0);
        });
        // The line of sight through this point meets z = -3 at y = -0.15, so the one pixel (32,
        // 33) serves for shapes at either distance.
        EXPECT_EQ(PixelOf({0, -0.1f, -2}), c.expected);
    }
}

// The depths lie just on either side of kNear = 1 and kFar = 10. The near pair also tells the two
// depth conventions apart: a projection made for -1 to 1 puts z = -1.2 at about -0.63, which a
// device clipping to 0 to 1 would drop, while one made for 0 to 1 puts z = -0.8 at about -0.28,
// which a device clipping to -1 to 1 would draw.
TEST_F(RendererTest, DepthRunsFromTheNearPlaneToTheFarPlane)
{
    // Only what lies between the near and the far plane is drawn.
    cMesh* const quad = LoadMesh("quad");
    struct sCase
    {
        float z;
        sPixel expected;
    };
    const sCase cases[] = {{-0.8f, kClearPixel}, {-1.2f, kGreen}, {-9.5f, kGreen}, {-10.5f, kClearPixel}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.z);
        objectCount = 0;
        sRenderObject& object = Place(quad, {0, 0, c.z});
        DrawFrame(kClearColor, [&] { object.Submit(0); });
        EXPECT_EQ(PixelAt(kSize / 2, kSize / 2), c.expected);
    }
}

// Plays the application's side and the render side in turn on one thread, so each step's effect on
// the buffers can be checked. The waits have a time-out of 0 because no other thread could end
// them.
TEST_F(RendererTest, FramesHandOverBetweenTheTwoSides)
{
    // The first wait succeeds at once; then the buffer stays taken until a frame is drawn.
    EXPECT_EQ(WaitUntilSubmittable(0), Results::Success);
    EXPECT_EQ(WaitUntilSubmittable(0), Results::TimeOut);
    // The address identifies the buffer: it must stay the same until a submitted frame is taken,
    // and differ afterwards.
    sRenderData* const firstBuffer = &GetRenderDataBeingSubmitted();
    FillFrame(kClearColor);

    // Nothing submitted yet: the render side returns without taking a buffer.
    EXPECT_EQ(RenderFrame(), Results::Success);
    EXPECT_EQ(&GetRenderDataBeingSubmitted(), firstBuffer);
    EXPECT_EQ(WaitUntilSubmittable(0), Results::TimeOut);

    // From here a frame is waiting, so the next RenderFrame draws it and swaps the buffers, unlike
    // the call above.
    EXPECT_EQ(SignalSubmissionComplete(), Results::Success);
    EXPECT_EQ(RenderFrame(), Results::Success);
    EXPECT_EQ(PixelAt(1, 1), kClearPixel);
    EXPECT_NE(&GetRenderDataBeingSubmitted(), firstBuffer);
    // The drawn frame's buffer comes back with the next call, once the caller has handled its window messages.
    EXPECT_EQ(WaitUntilSubmittable(0), Results::TimeOut);
    EXPECT_EQ(RenderFrame(), Results::Success);
    EXPECT_EQ(WaitUntilSubmittable(0), Results::Success);
    // Matches the successful wait just before with a signal and a draw, so no submitted frame is
    // left over at clean-up. This frame isn't filled, so no pixel of it is checked.
    EXPECT_EQ(SignalSubmissionComplete(), Results::Success);
    EXPECT_EQ(RenderFrame(), Results::Success);
}

TEST_F(RendererTest, AMeshReleasedRightAfterSubmittingIsStillDrawn)
{
    // Kept out of the fixture's list of meshes, because the test gives up this reference itself
    // and TearDown would release it a second time.
    auto* const triangle = new cMesh();
    ASSERT_EQ(triangle->Load(TEVRAK_TEST_MESH_DIR "/triangle.mesh"), Results::Success);
    sRenderObject& object = Place(triangle, {0, 0, -2});
    DrawFrame(kClearColor, [&] {
        object.Submit(0);
        // The game lets go of the mesh entirely while the frame waits to be drawn.
        object.SetMesh(nullptr);
        // Release returns the references left. There were three: this test's, the object's and the
        // submitted draw call's. SetMesh(nullptr) and this call drop the first two, and the last
        // keeps the mesh alive until the frame is drawn.
        EXPECT_EQ(triangle->Release(), 1);
    });
    EXPECT_EQ(PixelOf({0, -0.2f, -2}), kRed);
}

TEST_F(RendererTest, TheGamesMeshesLoadEachWithItsOwnVertexFormat)
{
    const char* const names[] = {
        "floor", "pillar", "shadow", "spark", "pip_player", "pip_enemy", "pip_empty", "slot_light", "slot_heavy",
        "slot_dodge", "slot_jump", "slot_frame", "dovik_player", "dovik_player_attack", "dovik_player_dodge",
        "dovik_player_hurt", "dovik_enemy", "dovik_enemy_windup", "dovik_enemy_strike", "dovik_enemy_hurt",
        "dovik_dead"};
    std::vector<const cVertexFormat*> formats;
    for (const char* name : names)
    {
        auto* const mesh = new cMesh();
        const std::string path = std::string("data/Meshes/") + name + ".mesh";
        EXPECT_EQ(mesh->Load(path.c_str()), Results::Success) << ReadWholeFile(Logging::kFileName);
        // Stays loaded until TearDown, which also keeps the comparison below meaningful: the
        // address of a freed vertex format could be given to a later one and look like sharing.
        meshes.push_back(mesh);
        EXPECT_NE(mesh->GetVertexFormat(), nullptr);
        EXPECT_EQ(std::count(formats.begin(), formats.end(), mesh->GetVertexFormat()), 0) << path;
        formats.push_back(mesh->GetVertexFormat());
    }
}

TEST_F(RendererTest, TextIsOneDrawCallOfEveryGlyphsQuadsPlacedAsAskedTheShadowsFirst)
{
    cFont font;
    ASSERT_EQ(font.Load(kFontPath), Results::Success) << ReadWholeFile(Logging::kFileName);
    // The expected places below are worked out for a cell of 6 by 9, so another font size must
    // stop the test here.
    ASSERT_EQ(font.GetCellWidth(), 6);
    ASSERT_EQ(font.GetCellHeight(), 9);
    EXPECT_EQ(font.GetGlyphQuadCount(' '), 0u);
    // A character the font has no glyph for is drawn as '?', so it must count as many quads.
    EXPECT_EQ(font.GetGlyphQuadCount('\t'), font.GetGlyphQuadCount('?'));
    // The glyphs are read a second time, apart from the font, to build the expected vertices from.
    sFontData glyphs;
    ASSERT_EQ(LoadFontFile(kFontPath, glyphs), Results::Success);

    // A line 0.09 of the frame high is 0.18 in clip space: a pixel 0.02 high and, the frame twice as wide as
    // high, 0.01 wide; a character 0.06 wide.
    struct sGlyphAt
    {
        char character;
        float left;
        float top;
    };
    struct sCase
    {
        const char* name;
        const char* text;
        sTextPlacement placement;
        std::vector<sGlyphAt> expected;
    };
    // Lines are aligned one by one. Centred, "ab" is 0.12 wide and starts at -0.06, while "xyz" is
    // 0.18 wide and starts at -0.09, one line (0.18) lower. On the right, "22" starts at 1 - 0.12
    // = 0.88, and the empty line before it still counts: 1 - 2 * 0.18 = 0.64.
    const sCase cases[] = {
        {"left, a space between", "Ab c", {-0.5f, 0.5f, 0.09f, 2.0f, eTextAlignment::Left},
         {{'A', -0.5f, 0.5f}, {'b', -0.44f, 0.5f}, {'c', -0.32f, 0.5f}}},
        {"centred lines", "ab\nxyz", {0.0f, 0.0f, 0.09f, 2.0f, eTextAlignment::Center},
         {{'a', -0.06f, 0.0f}, {'b', 0.0f, 0.0f}, {'x', -0.09f, -0.18f}, {'y', -0.03f, -0.18f}, {'z', 0.03f, -0.18f}}},
        {"right, an empty line between", "1\n\n22", {1.0f, 1.0f, 0.09f, 2.0f, eTextAlignment::Right},
         {{'1', 0.94f, 1.0f}, {'2', 0.88f, 0.64f}, {'2', 0.94f, 0.64f}}},
        {"characters without a glyph", "a\tb\xE9", {0.0f, 0.0f, 0.09f, 2.0f, eTextAlignment::Left},
         {{'a', 0.0f, 0.0f}, {'?', 0.06f, 0.0f}, {'b', 0.12f, 0.0f}, {'?', 0.18f, 0.0f}}},
        {"nothing visible", " \n ", {}, {}},
    };
    auto geometry = std::make_unique<sGlyphGeometry>();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The checks run while the frame is still being filled, since DrawFrame hands the buffer
        // over afterwards. A failed ASSERT in here leaves just the lambda: DrawFrame still signals
        // and draws, so the next case finds a free buffer.
        DrawFrame(kClearColor, [&] {
            font.Submit(c.text, c.placement);
            const sRenderData& data = GetRenderDataBeingSubmitted();
            // A text of blanks must add no draw call at all, not one with zero quads.
            if (c.expected.empty())
            {
                EXPECT_EQ(data.drawCallCount, 0u);
                EXPECT_EQ(data.textQuadCount, 0u);
                return;
            }
            ASSERT_EQ(data.drawCallCount, 1u);
            const sDrawCall& drawCall = data.drawCalls[0];
            EXPECT_EQ(drawCall.mesh, nullptr);
            EXPECT_EQ(drawCall.textMesh, font.GetMesh());
            EXPECT_EQ(drawCall.effect, font.GetEffect());
            // A default matrix is the identity. The vertices are already in clip space, so the
            // draw call's own matrix must change nothing.
            const sMatrix identity{};
            EXPECT_EQ(std::memcmp(&drawCall.localToWorld, &identity, sizeof(sMatrix)), 0);
            EXPECT_EQ(drawCall.firstTextQuad, 0u);
            EXPECT_EQ(drawCall.textQuadCount, data.textQuadCount);

            // Every glyph's shadows in the text's order, then every glyph's own quads in the same order.
            std::vector<sMeshVertex> expected[2];
            for (const sGlyphAt& at : c.expected)
            {
                MakeGlyphGeometry(*glyphs.Find(at.character), glyphs.cellWidth, glyphs.cellHeight, *geometry);
                for (uint32_t i = 0; i < geometry->vertexCount; ++i)
                {
                    sMeshVertex vertex = geometry->vertices[i];
                    vertex.x = at.left + 0.01f * vertex.x;
                    vertex.y = at.top + 0.02f * vertex.y;
                    // The first half of a glyph's vertices are its shadows, the second half its
                    // own quads. They are gathered apart because text writes no depth: what comes
                    // later covers what came before, so a shadow following a neighbour's quads
                    // could darken them.
                    expected[i < geometry->vertexCount / 2 ? 0 : 1].push_back(vertex);
                }
            }
            expected[0].insert(expected[0].end(), expected[1].begin(), expected[1].end());
            // A quad has four vertices. The sizes must agree before the loop below indexes the
            // frame's vertices by the expected ones.
            ASSERT_EQ(data.textQuadCount * 4, expected[0].size());
            for (size_t i = 0; i < expected[0].size(); ++i)
            {
                SCOPED_TRACE(i);
                const sMeshVertex& vertex = data.textVertices[i];
                EXPECT_NEAR(vertex.x, expected[0][i].x, 1e-6f);
                EXPECT_NEAR(vertex.y, expected[0][i].y, 1e-6f);
                EXPECT_EQ(vertex.z, 0.0f);
                EXPECT_EQ(vertex.red, expected[0][i].red);
                EXPECT_EQ(vertex.alpha, 255);
            }
        });
    }
    // The messages about text left out contain this word, so finding it in the last line would
    // mean that a text was cut.
    EXPECT_EQ(LastLogLine().find("text"), std::string::npos);
}

// The texts' quads lie one after another in a single array for the whole frame, and a draw call
// names its range by first quad and count. The mesh must split the range, or "d" would be drawn
// before it, together with "ab" and "c".
TEST_F(RendererTest, TextRightAfterTextJoinsItsDrawCallAndTextAfterAMeshStartsOne)
{
    cFont font;
    ASSERT_EQ(font.Load(kFontPath), Results::Success) << ReadWholeFile(Logging::kFileName);
    sRenderObject& object = Place(LoadMesh("quad"), {0, 0, -2});
    DrawFrame(kClearColor, [&] {
        font.Submit("ab", {});
        font.Submit("c", {0.5f, 0.5f});
        object.Submit(0);
        font.Submit("d", {});
        const sRenderData& data = GetRenderDataBeingSubmitted();
        ASSERT_EQ(data.drawCallCount, 3u);
        const uint32_t firstCount = font.GetGlyphQuadCount('a') + font.GetGlyphQuadCount('b') +
                                    font.GetGlyphQuadCount('c');
        EXPECT_EQ(data.drawCalls[0].textMesh, font.GetMesh());
        EXPECT_EQ(data.drawCalls[0].textQuadCount, firstCount);
        EXPECT_EQ(data.drawCalls[1].textMesh, nullptr);
        EXPECT_NE(data.drawCalls[1].mesh, nullptr);
        EXPECT_EQ(data.drawCalls[2].textMesh, font.GetMesh());
        // The mesh between adds no text quads, so "d" starts right where "c" ended.
        EXPECT_EQ(data.drawCalls[2].firstTextQuad, firstCount);
        EXPECT_EQ(data.drawCalls[2].textQuadCount, font.GetGlyphQuadCount('d'));
        EXPECT_EQ(data.textQuadCount, firstCount + font.GetGlyphQuadCount('d'));
    });
}

TEST_F(RendererTest, TextBeyondTheFramesDrawCallsOrTextQuadsIsLeftOutAndLoggedOnce)
{
    cFont font;
    ASSERT_EQ(font.Load(kFontPath), Results::Success) << ReadWholeFile(Logging::kFileName);
    sRenderObject& object = Place(LoadMesh("quad"), {0, 0, -2});
    const uint32_t aQuads = font.GetGlyphQuadCount('a');
    ASSERT_GT(aQuads, 0u);
    // As many 'a' as the frame's text has room for: not one more fits.
    const std::string manyA(kMaxTextQuadsPerFrame / aQuads, 'a');
    struct sCase
    {
        const char* name;
        std::function<void()> submitBefore;
        const char* message;
        uint32_t expectedDrawCalls;
        uint32_t expectedQuads;
    };
    // In the first case the meshes use up the draw calls, so the text can't start one and adds no
    // quads. In the second the later texts could join the draw call of the long one but find no
    // room, so the counts stay as that one left them.
    const sCase cases[] = {
        {"no draw call left",
         [&] {
             for (uint32_t i = 0; i < kMaxDrawCallsPerFrame; ++i)
             {
                 object.Submit(0);
             }
         },
         "A text couldn't be submitted whole because the frame already has the maximum of 256 draw calls: the rest "
         "of it is left out",
         kMaxDrawCallsPerFrame, 0},
        {"no text quads left", [&] { font.Submit(manyA.c_str(), {}); },
         "A text couldn't be submitted whole because the frame already has the maximum of 5632 text quads: the "
         "rest of it is left out",
         1, static_cast<uint32_t>(manyA.size()) * aQuads},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(font.Load(kFontPath), Results::Success);
        Logging::CleanUp();
        // Two texts are cut in each of two frames, four occasions to log the message, of which one
        // may be used.
        for (int frame = 0; frame < 2; ++frame)
        {
            DrawFrame(kClearColor, [&] {
                c.submitBefore();
                font.Submit("a a", {});
                font.Submit("a", {});
                const sRenderData& data = GetRenderDataBeingSubmitted();
                EXPECT_EQ(data.drawCallCount, c.expectedDrawCalls);
                EXPECT_EQ(data.textQuadCount, c.expectedQuads);
            });
        }
        const std::string log = ReadWholeFile(Logging::kFileName);
        const size_t first = log.find(c.message);
        EXPECT_NE(first, std::string::npos) << log;
        // Starts one character past the message found, so it can't find the same one again. Had
        // none been found, npos + 1 wraps to 0 and the whole log is searched.
        EXPECT_EQ(log.find("A text couldn't", first + 1), std::string::npos) << log;
    }
}

// The text's quads are placed on the processor; each glyph drawn as a mesh of its own under its own matrix, as the
// font once drew them, must give the very same pixels.
TEST_F(RendererTest, TextDrawsTheSamePixelsAsItsGlyphsEachDrawnUnderItsOwnMatrix)
{
    cFont font;
    ASSERT_EQ(font.Load(kFontPath), Results::Success) << ReadWholeFile(Logging::kFileName);
    sFontData glyphs;
    ASSERT_EQ(LoadFontFile(kFontPath, glyphs), Results::Success);
    auto geometry = std::make_unique<sGlyphGeometry>();
    std::map<char, cMesh*> glyphMeshes;
    for (const char character : std::string("?AWgjy7:%&/ -"))
    {
        MakeGlyphGeometry(*glyphs.Find(character), glyphs.cellWidth, glyphs.cellHeight, *geometry);
        // The blank has no quads and gets no mesh. It is missing from the map, and the drawing
        // loop below then just moves on by one character.
        if (geometry->vertexCount == 0)
        {
            continue;
        }
        std::vector<uint16_t> indices;
        for (uint16_t quad = 0; quad < geometry->vertexCount / 4; ++quad)
        {
            // Two triangles share the diagonal from corner 0 to corner 2. The second quad, for
            // example, gets the indices 4, 5, 6, 4, 6, 7.
            for (const uint16_t corner : {0, 1, 2, 0, 2, 3})
            {
                indices.push_back(static_cast<uint16_t>(4 * quad + corner));
            }
        }
        auto* const mesh = new cMesh();
        ASSERT_EQ(mesh->Create("glyph", geometry->vertices, geometry->vertexCount, indices.data(),
                               static_cast<uint16_t>(indices.size())),
                  Results::Success);
        meshes.push_back(mesh);
        glyphMeshes[character] = mesh;
    }
    // Sizes and places that fall between pixels every which way.
    const std::pair<const char*, sTextPlacement> cases[] = {
        {"AWgjy\n7:%&", {-0.93f, 0.71f, 0.173f, 1.37f, eTextAlignment::Left}},
        {"g/j - y\nA", {0.031f, 0.117f, 0.111f, 0.83f, eTextAlignment::Center}},
        {"&%:7\n\nWA", {0.97f, 0.99f, 0.0731f, 1.0f, eTextAlignment::Right}},
    };
    for (const auto& [text, placement] : cases)
    {
        SCOPED_TRACE(text);
        // PixelAt reads the last frame drawn, so the picture must be copied out before the next
        // DrawFrame replaces it.
        const auto readPicture = [] {
            std::vector<sPixel> picture;
            for (int y = 0; y < kSize; ++y)
            {
                for (int x = 0; x < kSize; ++x)
                {
                    picture.push_back(PixelAt(x, y));
                }
            }
            return picture;
        };
        DrawFrame(kClearColor, [&] { font.Submit(text, placement); });
        const std::vector<sPixel> batched = readPicture();

        DrawFrame(kClearColor, [&] {
            // Clip space is 2 high, hence the doubling. In the first case a line is 0.346 high, a
            // font pixel 0.346 / 9 = 0.0384 high and 0.0384 / 1.37 = 0.0281 wide, and a character
            // six of those, 0.168.
            const float lineStep = 2.0f * placement.lineHeight;
            const float pixelHeight = lineStep / static_cast<float>(glyphs.cellHeight);
            const float pixelWidth = pixelHeight / placement.aspectRatio;
            const float advance = pixelWidth * static_cast<float>(glyphs.cellWidth);
            sRenderData& data = GetRenderDataBeingSubmitted();
            float top = placement.y;
            const std::vector<std::string> lines = SplitLines(std::string(text) + "\n");
            for (const std::string& line : lines)
            {
                const float width = advance * static_cast<float>(line.size());
                // Takes the place given as the line's left end, middle or right end. The width
                // counts blanks too, since they advance like other characters.
                float left = placement.alignment == eTextAlignment::Left     ? placement.x
                             : placement.alignment == eTextAlignment::Center ? placement.x - width / 2.0f
                                                                             : placement.x - width;
                for (const char character : line)
                {
                    if (const auto found = glyphMeshes.find(character); found != glyphMeshes.end())
                    {
                        // The draw call is written by hand here, without the Submit that would
                        // take its references. The frame gives up one reference to the mesh and
                        // one to the effect for it after drawing, so both must be added first.
                        found->second->AddReference();
                        font.GetEffect()->AddReference();
                        sDrawCall& drawCall = data.drawCalls[data.drawCallCount++];
                        // The buffer is used again from frame to frame, so the whole matrix is
                        // reset before the scale (elements 0 and 5) and the shift (12 and 13) are
                        // set.
                        drawCall.localToWorld = sMatrix{};
                        drawCall.localToWorld[0] = pixelWidth;
                        drawCall.localToWorld[5] = pixelHeight;
                        drawCall.localToWorld[12] = left;
                        drawCall.localToWorld[13] = top;
                        drawCall.mesh = found->second;
                        drawCall.effect = font.GetEffect();
                    }
                    left += advance;
                }
                // Clip space's y points up, so the next line lies at a smaller y. An empty line
                // takes this step as well.
                top -= lineStep;
            }
        });
        const std::vector<sPixel> oneByOne = readPicture();
        // Two empty pictures would be equal too, so at least one pixel must differ from the clear
        // colour before the comparison means anything.
        EXPECT_LT(std::count(oneByOne.begin(), oneByOne.end(), kClearPixel), kSize * kSize) << "the text shows";
        for (size_t i = 0; i < batched.size(); ++i)
        {
            ASSERT_EQ(batched[i], oneByOne[i]) << "pixel " << i % kSize << ", " << i / kSize;
        }
    }
}

// Four vertices to a quad make 16384 * 4 = 65536, so the last quad's last vertex has the index
// 65535, the highest that 16 bits hold. One quad more would need indices up to 65539.
TEST_F(RendererTest, ARefilledMeshHoldsAsManyQuadsAsSixteenBitIndicesReach)
{
    for (const uint32_t capacity : {0u, cRefilledMesh::kMaxQuadCount + 1, 1u, cRefilledMesh::kMaxQuadCount})
    {
        SCOPED_TRACE(capacity);
        auto* const mesh = new cRefilledMesh();
        const bool isPossible = capacity != 0 && capacity <= cRefilledMesh::kMaxQuadCount;
        EXPECT_EQ(mesh->Create("under test", capacity), isPossible ? Results::Success : Results::Failure);
        EXPECT_EQ(mesh->GetVertexBuffer() != 0, isPossible);
        if (!isPossible)
        {
            EXPECT_EQ(LastLogLine(), "The mesh under test can't hold " + std::to_string(capacity) +
                                         " quads: it holds 1 to 16384");
        }
        // The mesh is released after a failed Create as well: the reference from new is still
        // held.
        mesh->Release();
    }
}

TEST_F(RendererTest, TextShowsWhiteWithItsShadowOverTheScene)
{
    cFont font;
    ASSERT_EQ(font.Load(kFontPath), Results::Success) << ReadWholeFile(Logging::kFileName);
    sFontData glyphs;
    ASSERT_EQ(LoadFontFile(kFontPath, glyphs), Results::Success);

    // The green quad fills the middle of the picture (clip space -0.41 to 0.41); the text lies within it.
    cMesh* const quad = LoadMesh("quad");
    sRenderObject& object = Place(quad, {0, 0, -1.2f});
    // A line of 0.3 is 0.6 in clip space, so a font pixel is 0.6 / 9 = 0.067 wide and high, about
    // two pixels of the picture. Two characters of six columns are 0.8 wide and reach from -0.4 to
    // 0.4, just inside the green quad.
    const sTextPlacement placement{-0.4f, 0.4f, 0.3f, 1.0f, eTextAlignment::Left};
    const char* const text = "H!";
    DrawFrame(kClearColor, [&] {
        object.Submit(0);
        font.Submit(text, placement);
    });

    const float pixel = 2 * placement.lineHeight / glyphs.cellHeight;
    for (int character = 0; character < 2; ++character)
    {
        const sFontGlyph& glyph = *glyphs.Find(text[character]);
        for (int y = 0; y < glyphs.cellHeight; ++y)
        {
            for (int x = 0; x < glyphs.cellWidth; ++x)
            {
                const bool isLit = glyph.IsLit(x, y);
                // The shadow is the glyph moved one pixel right and down, and the glyph covers it:
                // a lit (0, 0) darkens (1, 1) unless that is lit itself. The first column and row
                // have no neighbour to take a shadow from, and the checks keep IsLit from negative
                // places.
                const bool isShadow = x > 0 && y > 0 && glyph.IsLit(x - 1, y - 1);
                const sPixel expected = isLit      ? sPixel{255, 255, 255}
                                        : isShadow ? sPixel{kGlyphShadowShade, kGlyphShadowShade, kGlyphShadowShade}
                                                   : kGreen;
                // The half steps to the middle of the font pixel, away from its edges, where
                // rounding could pick a neighbour. The first one of 'H' has its middle at (-0.367,
                // 0.367), which is pixel (20, 20).
                const float clipX = placement.x + pixel * (character * glyphs.cellWidth + x + 0.5f);
                const float clipY = placement.y - pixel * (y + 0.5f);
                const int pictureX = static_cast<int>((clipX + 1.0f) * kSize / 2);
                const int pictureY = static_cast<int>((1.0f - clipY) * kSize / 2);
                EXPECT_EQ(PixelAt(pictureX, pictureY), expected)
                    << "'" << text[character] << "' pixel " << x << ", " << y;
            }
        }
    }

    // Text neither writes depth nor hides what is drawn after it.
    DrawFrame(kClearColor, [&] {
        font.Submit(text, placement);
        object.Submit(0);
    });
    const float litX = placement.x + pixel * 0.5f;  // the left column of 'H'
    // Picture row 30 falls in row 5 of the glyph's nine, counted from 0. If the text had written
    // its depth, the quad drawn after it could be rejected here and the letter would still show.
    EXPECT_EQ(PixelAt(static_cast<int>((litX + 1.0f) * kSize / 2), kSize / 2 - 2), kGreen);
}

// Does without the fixture, whose SetUp requires a renderer that starts.
TEST(RendererSetUp, FailuresAreLoggedAndCleanUpCopesWithThem)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);

    struct sCase
    {
        const char* name;
        sGraphicsParameters parameters;
        const char* messageStart;
    };
    const sCase cases[] = {
        {"no window", {nullptr, 16, 16}, kSetUpFailures.withoutWindow},
        {"no pixels", {window, 0, 0}, kSetUpFailures.withoutPixels},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Graphics::Initialize(c.parameters), Results::Failure);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        ASSERT_FALSE(lines.empty());
        const std::string& line = lines.back();
        // rfind from position 0 can match at the very start alone, so this checks a prefix. The
        // rest of the line is left to the length check.
        EXPECT_EQ(line.rfind(c.messageStart, 0), 0u) << line;
        if (kSetUpFailures.endInResultCode)
        {
            // After the known start come eight digits and, where the line ends in one, a closing
            // bracket: a start of 40 characters makes a line of 48 or 49.
            EXPECT_EQ(line.size(), std::string(c.messageStart).size() + 8 + (line.back() == ')' ? 1 : 0)) << line;
        }
        // Clean-up after a failed start must release whatever had been made by then, and a second
        // call must cope with nothing left. The next case then starts from a clean state.
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
        EXPECT_TRUE(IsDeviceReleased());
        EXPECT_EQ(Graphics::CleanUp(), Results::Success);
    }
    CloseRendererWindow(window);
    Logging::CleanUp();
}

// The leak check ends the program, so it runs in a probe program of its own. Its log is read from
// this directory after each run, and the clean run shows that the message doesn't come without a
// leak.
TEST(ShaderLeakCheck, AShaderAliveAtTheEndCrashesTheProgramAfterSayingSo)
{
    cScopedWorkingDirectory directory;
    std::filesystem::copy(TEVRAK_TEST_DATA_DIR, "data", std::filesystem::copy_options::recursive);

    const sProgramRun clean = RunProgram(TEVRAK_SHADER_LEAK_PROBE, {"clean"});
    EXPECT_EQ(clean.exitCode, 0) << clean.errors;
    const std::string cleanLog = ReadWholeFile(Logging::kFileName);
    EXPECT_EQ(cleanLog.find("Not every shader was released"), std::string::npos) << cleanLog;

    const sProgramRun leaking = RunProgram(TEVRAK_SHADER_LEAK_PROBE, {"leak"});
    // The exit code of a crash differs between platforms, so any but 0 will do, except 2, with
    // which the probe reports that it got no shader to leak.
    EXPECT_NE(leaking.exitCode, 0);
    EXPECT_NE(leaking.exitCode, 2) << "the probe couldn't load the effect";
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Not every shader was released. The program will now crash!");
}

TEST(RendererBrokenData, BadShaderFilesLeaveNoShaderAlive)
{
    cScopedWorkingDirectory directory;
    Logging::CleanUp();
    Platform::sWindow* const window = OpenRendererWindow(16, 16);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Graphics::Initialize({window, 16, 16}), Results::Success);

    const std::filesystem::path layoutShader = cVertexFormat::kLayoutShaderPath;
    std::vector<sBrokenShader> cases = {
        {"missing fragment shader", cEffect::kFragmentShaderPath, std::nullopt, Results::FileDoesntExist,
         "Failed to load shader from file data/Shaders/Fragment/standard.shader: "},
    };
    // The case above holds on any back end; what a device rejects, and in which words, comes from
    // the one under test.
    for (sBrokenShader& each : GetBrokenShaders())
    {
        cases.push_back(std::move(each));
    }
    for (const sBrokenShader& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from whole shaders for every case, so the file spoiled by the case before can't
        // cause this one's failure. This is a copy in the test's own directory, and the built data
        // stays as it is.
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
        std::filesystem::copy(std::filesystem::path(TEVRAK_TEST_DATA_DIR) / "Shaders", "data/Shaders",
                              std::filesystem::copy_options::recursive);
        // Removing comes first for both kinds of case: without contents the file simply stays
        // missing.
        std::filesystem::remove(c.file);
        if (c.contents)
        {
            WriteWholeFile(c.file, *c.contents);
        }

        cResult result = Results::Undefined;
        // The layout shader is needed for a mesh's vertex format, so loading a mesh meets that
        // file. The other files are met by loading the effect.
        if (c.file == layoutShader)
        {
            auto* const mesh = new cMesh();
            result = mesh->Load(TEVRAK_TEST_MESH_DIR "/triangle.mesh");
            EXPECT_EQ(mesh->GetVertexFormat(), nullptr);
            EXPECT_EQ(mesh->GetVertexBuffer(), 0u);
            mesh->Release();
        }
        else
        {
            auto* const effect = new cEffect();
            result = effect->Load();
            // A half-loaded effect must not remain: when just the fragment shader is missing, the
            // vertex shader has to be let go as well.
            EXPECT_EQ(effect->GetVertexShader(), nullptr);
            EXPECT_EQ(effect->GetFragmentShader(), nullptr);
            EXPECT_FALSE(effect->IsLoaded());
            effect->Release();
        }
        EXPECT_EQ(result, c.expected);
        // Counted after the release and for each case, so a shader left alive is blamed on the
        // file that caused it.
        EXPECT_EQ(cShader::GetLiveShaderCount(), 0u);
        const std::vector<std::string> lines = SplitLines(ReadWholeFile(Logging::kFileName));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.messageStart, 0), 0u) << lines.back();
    }
    Graphics::CleanUp();
    CloseRendererWindow(window);
    Logging::CleanUp();
}
