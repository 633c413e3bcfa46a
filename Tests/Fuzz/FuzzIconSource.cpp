// The icon builder's reader of Lua icon sources on arbitrary text, building each of its three outputs (the
// Linux bitmap, the Windows icon and the desktop's PNG) from the builder's own code, included whole here
// with its command-line entry renamed.
#include "FuzzSupport.h"

#define main RunIconBuilder
#include <BuildIcon.cpp>
#undef main

namespace
{
    uint32_t ReadU32(const std::vector<uint8_t>& bytes, const size_t at)
    {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    tevrak::fuzz::WriteScratchFile("fuzz.lua", data, size);
    for (const auto build : {BuildBmp, BuildIco, BuildPng})
    {
        cLuaSource source("fuzz.lua");
        std::vector<uint8_t> bytes;
        if (!source.Run() || !build(source, bytes))
        {
            if (source.GetError().empty())
            {
                tevrak::fuzz::Fail("a refused icon source has no message");
            }
            continue;
        }
        // Every output states its own size near its start; a bitmap's must be the bytes written.
        if (build == BuildBmp && (bytes.size() < 54 || ReadU32(bytes, 2) != bytes.size()))
        {
            tevrak::fuzz::Fail("the bitmap's header doesn't give its size");
        }
        if (build == BuildIco && (bytes.size() < 22 || ReadU32(bytes, 14) + 22 != bytes.size()))
        {
            tevrak::fuzz::Fail("the icon's directory doesn't give its image's size");
        }
    }
    return 0;
}
