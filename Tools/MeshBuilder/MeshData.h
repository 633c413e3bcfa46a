#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevrak::MeshBuilder
{
    struct sVertex
    {
        float position[3] = {};
        uint8_t color[4] = {};  // red, green, blue, alpha
    };

    struct sMeshData
    {
        std::vector<sVertex> vertices;
        std::vector<uint16_t> indices;
    };

    inline constexpr size_t kMaxVertexCount = 65535;
    inline constexpr size_t kMaxIndexCount = 65535;

    // Runs a mesh source (a Lua chunk that returns {vertices = {{x, y, z, red, green, blue, alpha}, ...},
    // indices = {...}}, indices counting vertices from 0, three per clockwise front-facing triangle) and
    // checks it. The chunk may require helper modules kept beside it. On failure, error says what is wrong.
    bool ReadMeshSource(const char* path, sMeshData& mesh, std::string& error);

    // Writes the binary mesh file whole, or leaves nothing at path.
    bool WriteMeshFile(const char* path, const sMeshData& mesh, std::string& error);
}
