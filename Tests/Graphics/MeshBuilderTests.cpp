// The mesh builder run as the build runs it, on good and bad mesh sources.

#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using tevrak::test::cScopedWorkingDirectory;
using tevrak::test::ReadWholeFile;
using tevrak::test::WriteWholeFile;

namespace
{
    struct sRun
    {
        int exitCode;
        std::string errors;
    };

    // Runs the builder as a separate program and waits for its exit code and error text. The names
    // are relative, so the caller needs its scoped working directory in place first.
    sRun RunBuilder(const std::string& source, const std::string& output)
    {
        const tevrak::test::sProgramRun run = tevrak::test::RunProgram(TEVRAK_MESH_BUILDER, {source, output});
        return {run.exitCode, run.errors};
    }

    // Copies the four bytes, as a float can't be read through a pointer at an arbitrary place in a
    // string. The caller must have made sure that offset + 4 lies within the bytes.
    float FloatAt(const std::string& bytes, const size_t offset)
    {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    }
}

TEST(MeshBuilder, WritesTheExactMeshFormat)
{
    cScopedWorkingDirectory directory;
    // The helper module lies beside the source, so this also covers a mesh source that requires
    // another Lua file.
    WriteWholeFile("Shapes.lua", "return { corner = function(x) return { x, 2.5, -1, 10, 20, 30, 40 } end }\n");
    // The three vertices differ only in x, which is 0, 1 and 2, so the x found in the file tells
    // which vertex it belongs to.
    WriteWholeFile("thing.lua", "local Shapes = require 'Shapes'\n"
                                "return { vertices = { Shapes.corner(0), Shapes.corner(1), Shapes.corner(2) },\n"
                                "         indices = { 0, 1, 2, 2, 1, 0 } }\n");
    const sRun run = RunBuilder("thing.lua", "thing.mesh");
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    const std::string bytes = ReadWholeFile("thing.mesh");
    // 4 bytes of counts, 48 of vertices and 12 of indices make 64. The test ends here if the size
    // is wrong, since the reads below rely on it.
    ASSERT_EQ(bytes.size(), 4u + 3 * 16 + 6 * 2);
    // 3 vertices and 6 indices, low byte first. The length is given because a string made from the
    // literal alone would end at its first zero byte.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x06\x00", 4));
    EXPECT_EQ(FloatAt(bytes, 4 + 16), 1.0f);   // second vertex x
    EXPECT_EQ(FloatAt(bytes, 4 + 20), 2.5f);   // y
    EXPECT_EQ(FloatAt(bytes, 4 + 24), -1.0f);  // z
    // The colour follows the three floats of a vertex, 12 bytes in: 16 + 12 = 28. The bytes are
    // 10, 20, 30 and 40 in the source's order.
    EXPECT_EQ(bytes.substr(4 + 28, 4), "\x0A\x14\x1E\x28");
    EXPECT_EQ(bytes.substr(4 + 48), std::string("\x00\x00\x01\x00\x02\x00\x02\x00\x01\x00\x00\x00", 12));
    // A finished run leaves only the mesh itself, not the partial file.
    EXPECT_FALSE(std::filesystem::exists("thing.mesh.partial"));
}

TEST(MeshBuilder, RefusesBadSourcesNamingTheFileAndTheFaultAndWritesNothing)
{
    struct sCase
    {
        const char* name;
        std::string source;
        const char* fault;
    };
    // Three valid vertices for the cases where only the indices are at fault. The outer braces are
    // left to each source.
    const std::string t = "{0,0,0,1,2,3,4},{1,0,0,1,2,3,4},{0,1,0,1,2,3,4}";
    // Entries are counted from 1 as in Lua, while the indices themselves start at 0, so index 3 in
    // third place is entry 3 and one beyond the last vertex. 0/0 gives a NaN, which is a number to
    // Lua but not a finite one. For the syntax error only the file and line are expected, as the
    // rest is Lua's own wording.
    const sCase cases[] = {
        {"syntax error", "return {", "bad.lua:1:"},
        {"run-time error", "error('no shapes today')", "no shapes today"},
        {"no table", "return 42", "the source must return a table with 'vertices' and 'indices'"},
        {"no vertices", "return { indices = {0, 1, 2} }", "'vertices' must be a list of 1 to 65535 vertices"},
        {"short vertex", "return { vertices = { {0, 0, 0, 1, 2, 3} }, indices = {0, 0, 0} }",
         "entry 1 of 'vertices' must be a list of seven numbers {x, y, z, red, green, blue, alpha}"},
        {"colour too large", "return { vertices = { {0, 0, 0, 1, 256, 3, 4} }, indices = {0, 0, 0} }",
         "entry 1 of 'vertices': green must be an integer from 0 to 255"},
        {"colour not whole", "return { vertices = { {0, 0, 0, 1.5, 2, 3, 4} }, indices = {0, 0, 0} }",
         "entry 1 of 'vertices': red must be an integer from 0 to 255"},
        {"position not a number", "return { vertices = { {0, 0/0, 0, 1, 2, 3, 4} }, indices = {0, 0, 0} }",
         "entry 1 of 'vertices': y must be a finite number"},
        {"index beyond the vertices", "return { vertices = {" + t + "}, indices = {0, 1, 3} }",
         "entry 3 of 'indices' must be a vertex number from 0 to 2 (there are 3 vertices)"},
        {"negative index", "return { vertices = {" + t + "}, indices = {-1, 1, 2} }",
         "entry 1 of 'indices' must be a vertex number from 0 to 2 (there are 3 vertices)"},
        {"half a triangle", "return { vertices = {" + t + "}, indices = {0, 1} }",
         "'indices' must be a list of whole triangles: 3 to 65533 indices, a multiple of 3"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so a mesh or partial file found below can't be left over
        // from the case before.
        cScopedWorkingDirectory directory;
        WriteWholeFile("bad.lua", c.source);
        const sRun run = RunBuilder("bad.lua", "bad.mesh");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("the mesh source bad.lua is not valid: "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.fault), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists("bad.mesh"));
        EXPECT_FALSE(std::filesystem::exists("bad.mesh.partial"));
    }
}
