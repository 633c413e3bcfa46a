// The checks that meshes, shaders, effects and constant buffers make before any device is involved.

#include <Graphics/cConstantBuffer.h>
#include <Graphics/cEffect.h>
#include <Graphics/cMesh.h>
#include <Graphics/cShader.h>
#include <Logging/Logging.h>
#include <Platform/FileContents.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>
#include <Tools/LittleEndian.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tevrak;
using namespace tevrak::Graphics;
using tevrak::test::WriteWholeFile;

namespace
{
    // Builds a mesh file: two 16-bit counts, 16 bytes per vertex and 2 per index. One vertex and
    // three indices make 4 + 16 + 6 = 26 bytes, the size the messages below expect.
    std::string MeshBytes(const uint16_t vertexCount, const uint16_t indexCount, const std::vector<uint16_t>& indices = {})
    {
        std::string bytes;
        Tools::AppendU16(bytes, vertexCount);
        Tools::AppendU16(bytes, indexCount);
        // The vertices are all zero, since the checks look at the counts, the file's size and the
        // indices, not at positions or colours.
        bytes.append(16u * vertexCount, '\0');
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            // Indices not given become 0, which is valid as soon as there is one vertex; those
            // given beyond indexCount are left out.
            Tools::AppendU16(bytes, i < indices.size() ? indices[i] : uint16_t{0});
        }
        return bytes;
    }

    class GraphicsLoadingTest : public test::cLogTest
    {
    protected:
        // Loads a fresh mesh as the game does and releases it again; gives the load's result.
        cResult LoadMesh(const char* path)
        {
            // A new mesh starts with one reference, the creator's.
            auto* const mesh = new cMesh();
            const cResult result = mesh->Load(path);
            // A count of 0 shows that the load, failed or not, kept no reference of its own; the
            // mesh is gone after this.
            EXPECT_EQ(mesh->Release(), 0);
            return result;
        }
    };
}

TEST_F(GraphicsLoadingTest, MeshFilesWhoseSizeDoesNotMatchTheirCountsAreRejected)
{
    struct sCase
    {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // Zero counts are refused even when the size fits them, which is why some messages give the
    // same size twice. The largest counts need 4 + 16 * 65535 + 2 * 65535 = 1179634 bytes, so the
    // size must be worked out in more than 16 bits. An index equal to the vertex count is already
    // too large, and positions are counted from 0.
    const sCase cases[] = {
        {"three bytes", std::string(3, '\0'),
         "The mesh file m.mesh is only 3 bytes, which is too small to be a mesh"},
        {"empty", "", "The mesh file m.mesh is only 0 bytes, which is too small to be a mesh"},
        {"both counts 0", MeshBytes(0, 0),
         "The mesh file m.mesh is 4 bytes, but it says that it has 0 vertices and 0 indices (which would be 4 bytes)"},
        {"no vertices", MeshBytes(0, 3),
         "The mesh file m.mesh is 10 bytes, but it says that it has 0 vertices and 3 indices (which would be 10 bytes)"},
        {"no indices", MeshBytes(1, 0),
         "The mesh file m.mesh is 20 bytes, but it says that it has 1 vertices and 0 indices (which would be 20 bytes)"},
        {"one byte too many", MeshBytes(1, 3) + '\0',
         "The mesh file m.mesh is 27 bytes, but it says that it has 1 vertices and 3 indices (which would be 26 bytes)"},
        {"one byte too few", MeshBytes(1, 3).substr(0, 25),
         "The mesh file m.mesh is 25 bytes, but it says that it has 1 vertices and 3 indices (which would be 26 bytes)"},
        {"largest counts, header only", MeshBytes(0, 0).replace(0, 4, "\xFF\xFF\xFF\xFF"),
         "The mesh file m.mesh is 4 bytes, but it says that it has 65535 vertices and 65535 indices (which would "
         "be 1179634 bytes)"},
        {"index one past the last vertex", MeshBytes(3, 3, {0, 1, 3}),
         "The mesh file m.mesh has the index 3 at position 2, but it has only 3 vertices (indices run from 0 to 2)"},
        {"largest index", MeshBytes(3, 6, {0, 1, 2, 65535, 1, 2}),
         "The mesh file m.mesh has the index 65535 at position 3, but it has only 3 vertices (indices run from 0 "
         "to 2)"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWholeFile("m.mesh", c.bytes);
        EXPECT_EQ(LoadMesh("m.mesh"), Results::InvalidFile);
        // The next line takes the last entry, which an empty log doesn't have.
        ASSERT_FALSE(ReadLogLines().empty());
        EXPECT_EQ(ReadLogLines().back(), c.message);
    }
}

TEST_F(GraphicsLoadingTest, MissingMeshFileIsAnInvalidFileWithTheLoadersMessage)
{
    // The mesh's load turns the file reader's FileDoesntExist, seen below, into InvalidFile; only
    // the log tells that the file was missing.
    EXPECT_EQ(LoadMesh("data/Meshes/missing.mesh"), Results::InvalidFile);
    // The file loader's own message for the missing file, in the system's words.
    Platform::sFileContents contents;
    // Asking the file reader for its words keeps the expected line right on any system and in any
    // language. The comparison also relies on that second read adding no line to the log.
    std::string message;
    ASSERT_EQ(Platform::ReadFileContents("data/Meshes/missing.mesh", contents, &message), Results::FileDoesntExist);
    EXPECT_EQ(ReadLogLines().back(), "The mesh file data/Meshes/missing.mesh couldn't be loaded: " + message);
}

TEST_F(GraphicsLoadingTest, ValidMeshFilesNeedTheLayoutShader)
{
    // Each of these passes the file checks, so the load only stops at the missing layout shader.
    struct sCase
    {
        const char* name;
        std::string bytes;
    };
    // Results::FileDoesntExist tells these from refused meshes, which give InvalidFile. The file
    // checks accept an index count that isn't a multiple of 3. In the largest mesh the index 65534
    // is the last valid one for 65535 vertices.
    const sCase cases[] = {
        {"one triangle", MeshBytes(3, 3, {0, 1, 2})},
        {"index count not a multiple of 3", MeshBytes(3, 4, {0, 1, 2, 2})},
        {"largest mesh", MeshBytes(65535, 65535, {65534, 0, 1})},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWholeFile("m.mesh", c.bytes);
        EXPECT_EQ(LoadMesh("m.mesh"), Results::FileDoesntExist);
        const std::string last = ReadLogLines().back();
        // The start and the path are looked for separately, so the wording between and after them
        // may differ.
        EXPECT_EQ(last.rfind("A vertex input layout shader couldn't be loaded: ", 0), 0u) << last;
        EXPECT_NE(last.find("data/Shaders/Vertex/vertexInputLayout_mesh.shader"), std::string::npos) << last;
    }
}

TEST_F(GraphicsLoadingTest, MeshesFromMemoryGetTheChecksOfMeshFiles)
{
    // Three vertices are enough for every case, as none passes a larger count; the case without
    // vertices still hands over this array, so only its count is wrong.
    const sMeshVertex vertices[3] = {};
    struct sCase
    {
        const char* name;
        uint16_t vertexCount;
        std::vector<uint16_t> indices;
        cResult expected;
        std::string messageStart;
    };
    // The wrong counts and indices give InvalidFile although no file is involved, as they do for
    // mesh files.
    const sCase cases[] = {
        {"no vertices", 0, {0, 0, 0}, Results::InvalidFile,
         "The mesh m has 0 vertices and 3 indices, but a mesh needs at least one of each"},
        {"no indices", 3, {}, Results::InvalidFile,
         "The mesh m has 3 vertices and 0 indices, but a mesh needs at least one of each"},
        {"index one past the last vertex", 3, {0, 1, 3}, Results::InvalidFile,
         "The mesh m has the index 3 at position 2, but it has only 3 vertices (indices run from 0 to 2)"},
        // Past the checks, only the missing layout shader stops it here.
        {"one triangle", 3, {0, 1, 2}, Results::FileDoesntExist, "A vertex input layout shader couldn't be loaded: "},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* const mesh = new cMesh();
        // The lists hold three indices at most, so the cast loses nothing. For the empty list
        // data() may be null, and the count of 0 has to be enough to refuse it.
        EXPECT_EQ(mesh->Create("m", vertices, c.vertexCount, c.indices.data(),
                               static_cast<uint16_t>(c.indices.size())),
                  c.expected);
        // No device buffer may exist after a refusal, nor after the stop at the layout shader.
        EXPECT_EQ(mesh->GetVertexBuffer(), 0u);
        EXPECT_EQ(mesh->Release(), 0);
        EXPECT_EQ(ReadLogLines().back().rfind(c.messageStart, 0), 0u) << ReadLogLines().back();
    }
}

TEST_F(GraphicsLoadingTest, ShadersOfAnUnknownKindOrWithoutAFileAreRefused)
{
    // Values outside the valid kinds, including the smallest and largest the type can hold.
    // Results::Failure, rather than the FileDoesntExist of the valid kind 2 below, shows that the
    // kind itself was refused.
    for (const uint8_t kind : {uint8_t{0}, uint8_t{3}, uint8_t{255}})
    {
        cShader* shader = nullptr;
        EXPECT_EQ(cShader::Load(cEffect::kVertexShaderPath, kind, shader), Results::Failure);
        EXPECT_EQ(shader, nullptr);
        EXPECT_EQ(ReadLogLines().back(),
                  "An attempt was made to load a shader with an invalid type (" + std::to_string(kind) + ")");
    }

    cShader* shader = nullptr;
    EXPECT_EQ(cShader::Load("data/Shaders/Fragment/none.shader", 2, shader), Results::FileDoesntExist);
    EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(ReadLogLines().back().rfind("Failed to load shader from file data/Shaders/Fragment/none.shader: ", 0), 0u);
    // None of the failed loads may leave a shader object behind.
    EXPECT_EQ(cShader::GetLiveShaderCount(), 0u);
}

TEST_F(GraphicsLoadingTest, EffectWithoutShaderFilesHoldsNoShader)
{
    struct sCase
    {
        eEffectKind kind;
        const char* vertexShaderPath;
    };
    for (const sCase& c : {sCase{eEffectKind::Standard, "data/Shaders/Vertex/standard.shader"},
                           sCase{eEffectKind::Screen, "data/Shaders/Vertex/screen.shader"}})
    {
        SCOPED_TRACE(c.vertexShaderPath);
        auto* const effect = new cEffect();
        // The last log line names the vertex shader, so the load gives up there and doesn't go on
        // to log a missing fragment shader too.
        EXPECT_EQ(effect->Load(c.kind), Results::FileDoesntExist);
        EXPECT_EQ(effect->GetVertexShader(), nullptr);
        EXPECT_EQ(effect->GetFragmentShader(), nullptr);
        EXPECT_FALSE(effect->IsLoaded());
        EXPECT_EQ(cShader::GetLiveShaderCount(), 0u);
        EXPECT_EQ(ReadLogLines().back().rfind(std::string("Failed to load shader from file ") + c.vertexShaderPath, 0),
                  0u)
            << ReadLogLines().back();
        // The effect has only the creator's reference left, even after a failed load.
        EXPECT_EQ(effect->Release(), 0);
    }
}

TEST_F(GraphicsLoadingTest, ConstantBuffersOnlyOfTheTwoBlockTypes)
{
    EXPECT_EQ(cConstantBuffer::GetBlockSize(0), 144u);
    EXPECT_EQ(cConstantBuffer::GetBlockSize(2), 64u);

    // Type 1 is a known type without a block size, so it fails with another message than 7, which
    // isn't a type at all.
    cConstantBuffer reserved(1);
    EXPECT_EQ(reserved.Initialize(), Results::Failure);
    EXPECT_EQ(ReadLogLines().back(), "The size couldn't be calculated for a constant buffer of type 1");

    cConstantBuffer invalid(7);
    EXPECT_EQ(invalid.Initialize(), Results::Failure);
    EXPECT_EQ(ReadLogLines().back(), "A constant buffer is being initialized with the invalid type 7");
    // The refusal comes before any device buffer is made, so the handle is still 0.
    EXPECT_EQ(invalid.GetDeviceBuffer(), 0u);
}
