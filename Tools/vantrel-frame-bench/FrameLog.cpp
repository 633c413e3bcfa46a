/*
 * Saves recorded frames to a file and loads them back, as two arrays that each follow their own
 * 64-bit count: the frames, then the text vertices they share. The items are written as they lie
 * in memory, so a log suits only a build with the same struct layout and byte order. Loading also
 * checks each frame's counts and indices, because the renderers index with them directly.
 */
#include "FrameLog.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace tevrak::bench
{
    namespace
    {
        // unique_ptr calls this only for a non-null file, so a failed open closes nothing.
        struct sFileCloser
        {
            void operator()(std::FILE* file) const { std::fclose(file); }
        };
        using tFile = std::unique_ptr<std::FILE, sFileCloser>;

        // Limits on the counts read from a file, so that a damaged one can't ask for an enormous
        // allocation.
        constexpr uint64_t kMostFrames = 1u << 20;
        constexpr uint64_t kMostTextVertices = uint64_t{1} << 28;

        template <typename tItem>
        bool Write(std::FILE* const file, const std::vector<tItem>& items)
        {
            const uint64_t count = items.size();
            return std::fwrite(&count, sizeof(count), 1, file) == 1 &&
                   std::fwrite(items.data(), sizeof(tItem), items.size(), file) == items.size();
        }

        template <typename tItem>
        bool Read(std::FILE* const file, const uint64_t mostItems, std::vector<tItem>& items)
        {
            uint64_t count = 0;
            if (std::fread(&count, sizeof(count), 1, file) != 1 || count > mostItems)
            {
                return false;
            }
            items.resize(count);
            return std::fread(items.data(), sizeof(tItem), count, file) == count;
        }

        // With 10 quads in the frame, a text call for 2 quads from quad 8 passes and one for 3 is
        // refused. The sums are made in 64 bits so that large values can't wrap back into range.
        bool IsValid(const sLoggedFrame& frame, const uint64_t textVertexCount)
        {
            if (frame.drawCallCount > Graphics::kMaxDrawCallsPerFrame ||
                frame.textQuadCount > Graphics::kMaxTextQuadsPerFrame ||
                frame.firstTextVertex + uint64_t{4} * frame.textQuadCount > textVertexCount)
            {
                return false;
            }
            for (uint32_t i = 0; i < frame.drawCallCount; ++i)
            {
                const sLoggedDrawCall& drawCall = frame.drawCalls[i];
                if (drawCall.meshIndex >= kLoggedMeshCount ||
                    (drawCall.meshIndex == kTextMeshIndex &&
                     uint64_t{drawCall.firstTextQuad} + drawCall.textQuadCount > frame.textQuadCount))
                {
                    return false;
                }
            }
            return true;
        }
    }

    bool WriteFrameLog(const std::string& path, const sFrameLog& log, std::string& error)
    {
        tFile file(std::fopen(path.c_str(), "wb"));
        // Buffered data may fail to reach the disk only at the close, so its result counts too.
        // release gives up ownership first, so the file isn't closed twice.
        if (file == nullptr || !Write(file.get(), log.frames) || !Write(file.get(), log.textVertices) ||
            std::fclose(file.release()) != 0)
        {
            error = "the frame log " + path + " couldn't be written";
            return false;
        }
        return true;
    }

    bool ReadFrameLog(const std::string& path, sFrameLog& log, std::string& error)
    {
        tFile file(std::fopen(path.c_str(), "rb"));
        // An empty log is refused because the renderers take the frame number modulo the log's
        // size.
        if (file == nullptr || !Read(file.get(), kMostFrames, log.frames) || log.frames.empty() ||
            !Read(file.get(), kMostTextVertices, log.textVertices))
        {
            error = "the frame log " + path + " couldn't be read";
            return false;
        }
        for (const sLoggedFrame& frame : log.frames)
        {
            if (!IsValid(frame, log.textVertices.size()))
            {
                error = "the frame log " + path + " names a draw call that the game can't make";
                return false;
            }
        }
        return true;
    }

    // Two triangles for each quad's four corners: quad 1 gives 4, 5, 6, 4, 6, 7. Indices fit 16
    // bits up to 16384 quads.
    std::vector<uint16_t> MakeQuadIndices(const uint32_t quadCount)
    {
        std::vector<uint16_t> indices;
        indices.reserve(size_t{6} * quadCount);
        for (uint32_t quad = 0; quad < quadCount; ++quad)
        {
            for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            {
                indices.push_back(static_cast<uint16_t>(4 * quad + corner));
            }
        }
        return indices;
    }
}
