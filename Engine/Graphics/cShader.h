#pragma once

#include <Graphics/cReferenceCounted.h>
#include <Results/Results.h>

#include <cstddef>
#include <cstdint>

namespace tevrak::Graphics
{
    enum class eShaderKind : uint8_t
    {
        Vertex = 1,
        Fragment = 2,
    };

    // A compiled shader of one stage. Every shader that exists is on a process-wide live list, checked when
    // the program ends: a shader still alive then ends the process abnormally after logging it.
    class cShader : public cReferenceCounted<cShader>
    {
    public:
        // Main thread. kind is an eShaderKind value; anything else is refused. On success shader holds a new
        // shader with one reference; on failure (logged) it is null.
        static cResult Load(const char* path, uint8_t kind, cShader*& shader);

        cShader(const cShader&) = delete;
        cShader& operator=(const cShader&) = delete;

        // The back end's shader object (an OpenGL shader name); 0 when none.
        uintptr_t GetDeviceShader() const { return m_deviceShader; }
        uint8_t GetKind() const { return m_kind; }

        static size_t GetLiveShaderCount();

    private:
        explicit cShader(uint8_t kind) : m_kind(kind) {}
        friend class cReferenceCounted<cShader>;
        ~cShader();

        cResult CreateDeviceShader(const char* path, const void* code, uint64_t codeSize);
        void ReleaseDeviceShader();

        uintptr_t m_deviceShader = 0;
        uint8_t m_kind;
    };
}
