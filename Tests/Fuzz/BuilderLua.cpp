// The asset builders run the project's own Lua sources with the standard libraries, as a build step should.
// Fed mutated sources, those libraries could remove or run anything, and an endless or ever-growing chunk
// would stall the fuzzer on a fault that isn't the builder's. The fuzz targets link the builders with
// -Wl,--wrap=luaL_openlibs, so the builders' own code runs unchanged inside a state without the operating
// system, file, debug and binary-loading functions, with bounded memory and a bounded instruction count.
#include <lua.hpp>

#include <cstdlib>
#include <initializer_list>

extern "C" void __real_luaL_openlibs(lua_State* luaState);

namespace
{
    constexpr size_t kMemoryLimitInBytes = 64u << 20;
    constexpr int kInstructionsBetweenChecks = 1000;
    constexpr int kMostChecks = 20'000;  // twenty million instructions; the game's sources need far fewer

    struct sLimits
    {
        size_t bytesInUse = 0;
        int checks = 0;
    };
    sLimits s_limits;

    void* AllocateWithinLimit(void* const userData, void* const block, const size_t oldSize, const size_t newSize)
    {
        auto& limits = *static_cast<sLimits*>(userData);
        const size_t bytesBefore = block != nullptr ? oldSize : 0;
        if (newSize == 0)
        {
            std::free(block);
            limits.bytesInUse -= bytesBefore;
            return nullptr;
        }
        if (newSize > bytesBefore && newSize - bytesBefore > kMemoryLimitInBytes - limits.bytesInUse)
        {
            return nullptr;
        }
        void* const resized = std::realloc(block, newSize);
        if (resized != nullptr)
        {
            limits.bytesInUse = limits.bytesInUse - bytesBefore + newSize;
        }
        return resized;
    }

    void StopLongChunk(lua_State* const luaState, lua_Debug*)
    {
        if (++s_limits.checks > kMostChecks)
        {
            luaL_error(luaState, "the fuzz target's instruction limit was reached");
        }
    }
}

extern "C" void __wrap_luaL_openlibs(lua_State* const luaState)
{
    // The state's blocks so far came from the standard allocator, which the limited one also frees with.
    s_limits = {};
    s_limits.bytesInUse = static_cast<size_t>(lua_gc(luaState, LUA_GCCOUNT)) * 1024u +
                          static_cast<size_t>(lua_gc(luaState, LUA_GCCOUNTB));
    lua_setallocf(luaState, &AllocateWithinLimit, &s_limits);
    __real_luaL_openlibs(luaState);
    for (const char* const name : {"os", "io", "debug", "dofile", "loadfile", "load", "collectgarbage"})
    {
        lua_pushnil(luaState);
        lua_setglobal(luaState, name);
    }
    lua_getglobal(luaState, "package");
    lua_pushnil(luaState);
    lua_setfield(luaState, -2, "loadlib");
    lua_pop(luaState, 1);
    lua_sethook(luaState, &StopLongChunk, LUA_MASKCOUNT, kInstructionsBetweenChecks);
}
