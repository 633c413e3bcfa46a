/*
 * Lays a mesh out as bytes in memory, independent of the machine's byte order, and passes them to
 * WriteBuiltFile in one piece. It checks nothing itself: it relies on ReadMeshSource having
 * limited both lists, so that each count fits 16 bits.
 */
#include "MeshData.h"

#include <Tools/BuiltFile.h>

#include <bit>

namespace tevrak::MeshBuilder
{
    namespace
    {
        void AppendU16(std::vector<unsigned char>& bytes, const uint16_t value)
        {
            bytes.push_back(static_cast<unsigned char>(value & 0xFF));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }

        void AppendF32(std::vector<unsigned char>& bytes, const float value)
        {
            const auto bits = std::bit_cast<uint32_t>(value);
            for (int shift = 0; shift < 32; shift += 8)
            {
                bytes.push_back(static_cast<unsigned char>((bits >> shift) & 0xFF));
            }
        }
    }

    bool WriteMeshFile(const char* path, const sMeshData& mesh, std::string& error)
    {
        // Little-endian: the two counts, the 16-byte vertices, the 16-bit indices, nothing else.
        std::vector<unsigned char> bytes;
        // A vertex is three 4-byte floats and four color bytes, 16 in all. One triangle with three
        // vertices takes 4 + 48 + 6 = 58 bytes.
        bytes.reserve(4 + 16 * mesh.vertices.size() + 2 * mesh.indices.size());
        AppendU16(bytes, static_cast<uint16_t>(mesh.vertices.size()));
        AppendU16(bytes, static_cast<uint16_t>(mesh.indices.size()));
        for (const sVertex& vertex : mesh.vertices)
        {
            for (const float coordinate : vertex.position)
            {
                AppendF32(bytes, coordinate);
            }
            // Color bytes have no byte order, so they are copied as they stand.
            bytes.insert(bytes.end(), std::begin(vertex.color), std::end(vertex.color));
        }
        for (const uint16_t index : mesh.indices)
        {
            AppendU16(bytes, index);
        }

        return Tools::WriteBuiltFile(path, bytes, error);
    }
}
