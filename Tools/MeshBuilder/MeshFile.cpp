/*
 * Lays a mesh out as one vector of bytes and hands it whole to WriteBuiltFile, whose result it
 * returns.
 */
#include "MeshData.h"

#include <Tools/BuiltFile.h>
#include <Tools/LittleEndian.h>

namespace tevrak::MeshBuilder
{
    using Tools::AppendF32;
    using Tools::AppendU16;

    bool WriteMeshFile(const char* path, const sMeshData& mesh, std::string& error)
    {
        // Little-endian: the two counts, the 16-byte vertices, the 16-bit indices, nothing else.
        std::vector<unsigned char> bytes;
        // Three vertices and three indices, for example, take 4 + 48 + 6 = 58 bytes.
        bytes.reserve(4 + 16 * mesh.vertices.size() + 2 * mesh.indices.size());
        // Both casts keep the low 16 bits, so the mesh must already be within kMaxVertexCount and
        // kMaxIndexCount.
        AppendU16(bytes, static_cast<uint16_t>(mesh.vertices.size()));
        AppendU16(bytes, static_cast<uint16_t>(mesh.indices.size()));
        for (const sVertex& vertex : mesh.vertices)
        {
            for (const float coordinate : vertex.position)
            {
                AppendF32(bytes, coordinate);
            }
            bytes.insert(bytes.end(), std::begin(vertex.color), std::end(vertex.color));
        }
        for (const uint16_t index : mesh.indices)
        {
            AppendU16(bytes, index);
        }

        return Tools::WriteBuiltFile(path, bytes, error);
    }
}
