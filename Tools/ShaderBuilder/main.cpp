// Compiles one HLSL shader to Direct3D 11 bytecode, the content of a ".shader" file:
//   ShaderBuilder <source.hlsl> <vertex|fragment> <output.shader>
// The entry point is main. A shader that doesn't compile writes nothing and ends with 1 after printing the
// compiler's message.

#include <windows.h>

#include <d3dcompiler.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace
{
    // Binary mode passes the source to the compiler byte for byte, line endings included. False
    // when the file can't be opened or the stream breaks.
    bool ReadSource(const char* const path, std::string& source)
    {
        std::ifstream stream(path, std::ios::binary);
        if (!stream)
        {
            return false;
        }
        source.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        return !stream.bad();
    }

    // The whole file or none of it: a half-written shader must not pass for a built one.
    bool WriteBytecode(const char* const path, const void* const bytes, const size_t size)
    {
        const std::filesystem::path output(path);
        std::error_code error;
        if (output.has_parent_path())
        {
            // A failure here isn't reported by itself: the file then can't be opened below, and
            // that counts as not written.
            std::filesystem::create_directories(output.parent_path(), error);
        }
        bool isWritten = false;
        {
            std::ofstream stream(output, std::ios::binary | std::ios::trunc);
            stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
            // Closing flushes the last buffered bytes, so a full disk may show only now; the state
            // is checked after it for that reason. A stream that never opened fails the same
            // check.
            stream.close();
            isWritten = !stream.fail();
        }
        if (!isWritten)
        {
            // The stream is gone by now, so the file isn't held open. Removal is also tried when
            // opening failed, so that an older shader at this path isn't taken for the new one.
            std::filesystem::remove(output, error);
        }
        return isWritten;
    }

    // The compiler's text, without the line breaks and terminator it ends with.
    void PrintBlob(ID3DBlob* const blob)
    {
        // D3DCompile leaves the blob null when it has nothing to say.
        if (blob == nullptr)
        {
            return;
        }
        const char* const text = static_cast<const char*>(blob->GetBufferPointer());
        size_t length = blob->GetBufferSize();
        while (length > 0 && (text[length - 1] == '\0' || text[length - 1] == '\n' || text[length - 1] == '\r'))
        {
            --length;
        }
        if (length > 0)
        {
            // The precision limits the print to the trimmed length, since the text has no
            // terminator at that place.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(length), text);
        }
    }
}

int main(int argumentCount, char** arguments)
{
    // Stays null only on the path that prints the usage, so the compiler is given one of the two
    // shader model 4.0 profiles.
    const char* target = nullptr;
    if (argumentCount == 4 && std::strcmp(arguments[2], "vertex") == 0)
    {
        target = "vs_4_0";
    }
    else if (argumentCount == 4 && std::strcmp(arguments[2], "fragment") == 0)
    {
        target = "ps_4_0";
    }
    else
    {
        std::fprintf(stderr, "Usage: ShaderBuilder <source.hlsl> <vertex|fragment> <output.shader>\n");
        return 1;
    }
    const char* const sourcePath = arguments[1];
    const char* const outputPath = arguments[3];

    std::string source;
    if (!ReadSource(sourcePath, source))
    {
        std::fprintf(stderr, "ShaderBuilder: the shader source %s couldn't be read\n", sourcePath);
        return 1;
    }

    ID3DBlob* code = nullptr;
    ID3DBlob* messages = nullptr;
    // The path only names the source in the compiler's messages; the text comes from memory. The
    // two nulls mean no macros and no include handler, so a shader with an #include doesn't
    // compile. Strictness refuses outdated syntax.
    const HRESULT result =
        D3DCompile(source.data(), source.size(), sourcePath, nullptr, nullptr, "main", target,
                   D3DCOMPILE_ENABLE_STRICTNESS | D3DCOMPILE_OPTIMIZATION_LEVEL3, 0, &code, &messages);
    if (FAILED(result) || code == nullptr)
    {
        // The format gives 0x and eight digits, such as 0x80004005.
        std::fprintf(stderr, "ShaderBuilder: the shader %s doesn't compile as %s (HRESULT %#010x):\n", sourcePath,
                     target, static_cast<unsigned int>(result));
        PrintBlob(messages);
        if (messages != nullptr)
        {
            // Either blob may exist after a failure, so each is checked and released by itself.
            messages->Release();
        }
        if (code != nullptr)
        {
            code->Release();
        }
        return 1;
    }
    // Warnings of a shader that compiled.
    PrintBlob(messages);
    if (messages != nullptr)
    {
        messages->Release();
    }

    const bool isWritten = WriteBytecode(outputPath, code->GetBufferPointer(), code->GetBufferSize());
    // Released only after the write, which reads the bytecode straight from the blob's memory.
    code->Release();
    if (!isWritten)
    {
        std::fprintf(stderr, "ShaderBuilder: the shader file %s couldn't be written\n", outputPath);
        return 1;
    }
    return 0;
}
