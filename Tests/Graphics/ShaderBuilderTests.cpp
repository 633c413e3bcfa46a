// The shader builder run as the build runs it, on the shipped HLSL sources and on broken ones.

#include <Support/RunProgram.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tevrak::test;

namespace
{
    // Relative paths are looked up in the current folder, so a test makes its
    // cScopedWorkingDirectory before calling this.
    sProgramRun RunBuilder(const std::string& source, const std::string& stage, const std::string& output)
    {
        return RunProgram(TEVRAK_SHADER_BUILDER, {source, stage, output});
    }

    const std::string kSourceDir = TEVRAK_SHADER_SOURCE_DIR;
}

TEST(ShaderBuilder, CompilesEveryShippedShaderToBytecode)
{
    cScopedWorkingDirectory directory;
    struct sCase
    {
        // Appended to kSourceDir as it stands, hence the leading slash.
        const char* source;
        const char* stage;
    };
    const sCase cases[] = {
        {"/Vertex/standard.hlsl", "vertex"},
        {"/Fragment/standard.hlsl", "fragment"},
        {"/Vertex/vertexInputLayout_mesh.hlsl", "vertex"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.source);
        const sProgramRun run = RunBuilder(kSourceDir + c.source, c.stage, "out/compiled.shader");
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        // Direct3D bytecode: a DXBC container whose size field is the file's size.
        const std::string bytes = ReadWholeFile("out/compiled.shader");
        // Fatal, because the checks below index bytes up to 27 and would read past the end of a
        // missing or cut-off file.
        ASSERT_GE(bytes.size(), 32u);
        EXPECT_EQ(bytes.substr(0, 4), "DXBC");
        // The step through unsigned char stops sign extension: where char is signed, a byte 0x90
        // would otherwise become 0xFFFFFF90 and spoil the OR below.
        const auto byteAt = [&](const size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
        // The size is little-endian: bytes 34 02 00 00 give 0x34 | 0x02 << 8 = 564.
        EXPECT_EQ(byteAt(24) | byteAt(25) << 8 | byteAt(26) << 16 | byteAt(27) << 24, bytes.size());
        // The cases share one output path, so a file left here could let the next case pass
        // without writing anything.
        std::filesystem::remove("out/compiled.shader");
    }
}

TEST(ShaderBuilder, RefusesAShaderThatDoesNotCompileAndWritesNothing)
{
    cScopedWorkingDirectory directory;
    WriteWholeFile("broken.hlsl", "float4 main() : SV_TARGET\n{\n    return undeclaredColour;\n}\n");
    // Valid HLSL as a vertex shader, so only the wrong stage can make it fail.
    WriteWholeFile("vertexOnly.hlsl", "float4 main(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }\n");
    struct sCase
    {
        const char* name;
        const char* source;
        const char* stage;
        const char* messagePart;  // of the compiler's or the builder's message, besides the file's name
    };
    const sCase cases[] = {
        {"an undeclared name", "broken.hlsl", "fragment", "undeclaredColour"},
        {"a vertex shader compiled as a fragment shader", "vertexOnly.hlsl", "fragment", "SV_POSITION"},
        {"a missing source", "missing.hlsl", "vertex", "couldn't be read"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const sProgramRun run = RunBuilder(c.source, c.stage, "out/refused.shader");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find(c.source), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << run.errors;
        // No case removes this file, so one written by an earlier case makes the later ones fail
        // too.
        EXPECT_FALSE(std::filesystem::exists("out/refused.shader"));
    }
}
