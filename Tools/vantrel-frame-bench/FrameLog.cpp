/*
 * Stores the recorded frames as a 64-bit count followed by the frames' raw bytes, and loads them
 * again for the bare renderer. Reading checks the count before it makes room for the frames, then
 * each frame's draw-call count and mesh numbers, so that later code can use them as indices. Both
 * functions report a failure as false with a message in error.
 */
#include "FrameLog.h"

#include <cstdio>
#include <memory>

namespace tevrak::bench
{
    namespace
    {
        struct sFileCloser
        {
            void operator()(std::FILE* file) const { std::fclose(file); }
        };
        using tFile = std::unique_ptr<std::FILE, sFileCloser>;
    }

    bool WriteFrameLog(const std::string& path, const std::vector<sLoggedFrame>& frames, std::string& error)
    {
        tFile file(std::fopen(path.c_str(), "wb"));
        const uint64_t count = frames.size();
        // The file is closed inside the condition because the last buffered bytes may fail to be
        // written as late as that; release() keeps the deleter from closing it a second time.
        if (file == nullptr || std::fwrite(&count, sizeof(count), 1, file.get()) != 1 ||
            std::fwrite(frames.data(), sizeof(sLoggedFrame), frames.size(), file.get()) != frames.size() ||
            std::fclose(file.release()) != 0)
        {
            error = "the frame log " + path + " couldn't be written";
            return false;
        }
        return true;
    }

    bool ReadFrameLog(const std::string& path, std::vector<sLoggedFrame>& frames, std::string& error)
    {
        tFile file(std::fopen(path.c_str(), "rb"));
        uint64_t count = 0;
        constexpr uint64_t kMostFrames = 1u << 20;
        if (file == nullptr || std::fread(&count, sizeof(count), 1, file.get()) != 1 || count == 0 ||
            count > kMostFrames)
        {
            error = "the frame log " + path + " couldn't be read";
            return false;
        }
        frames.resize(count);
        if (std::fread(frames.data(), sizeof(sLoggedFrame), count, file.get()) != count)
        {
            error = "the frame log " + path + " is shorter than it says";
            return false;
        }
        for (const sLoggedFrame& frame : frames)
        {
            // The count is checked first, because the loop below uses it as the bound for a fixed
            // array.
            bool isValid = frame.drawCallCount <= Graphics::kMaxDrawCallsPerFrame;
            for (uint32_t i = 0; isValid && i < frame.drawCallCount; ++i)
            {
                isValid = frame.drawCalls[i].meshIndex < kLoggedMeshCount;
            }
            if (!isValid)
            {
                error = "the frame log " + path + " names a draw call that the game can't make";
                return false;
            }
        }
        return true;
    }
}
