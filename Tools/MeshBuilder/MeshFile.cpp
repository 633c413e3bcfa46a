#include "MeshData.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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
        bytes.reserve(4 + 16 * mesh.vertices.size() + 2 * mesh.indices.size());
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

        // Written beside the target and renamed over it, so a failed build never leaves half a mesh.
        const std::string partialPath = std::string(path) + ".partial";
        std::FILE* const file = std::fopen(partialPath.c_str(), "wb");
        if (file == nullptr)
        {
            error = "couldn't open " + partialPath + " for writing: " + std::strerror(errno);
            return false;
        }
        const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool isClosed = std::fclose(file) == 0;
        if (!isWritten || !isClosed)
        {
            error = "couldn't write " + partialPath + ": " + std::strerror(errno);
            std::remove(partialPath.c_str());
            return false;
        }
        // Unlike std::rename on Windows, this replaces the mesh of an earlier build.
        std::error_code renameError;
        std::filesystem::rename(partialPath, path, renameError);
        if (renameError)
        {
            error = "couldn't write " + std::string(path) + ": " + renameError.message();
            std::remove(partialPath.c_str());
            return false;
        }
        return true;
    }
}
