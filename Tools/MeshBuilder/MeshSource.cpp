/*
 * Runs a mesh's Lua source and copies the table it returns into an sMeshData, checking each number
 * on the way. ReadMeshSource owns the Lua state, RunSource prepares and runs the chunk, and the
 * readers then take the vertices before the indices, because an index is checked against the
 * number of vertices. Each step stops at the first problem and describes it in error.
 */
#include "MeshData.h"

#include <lua.hpp>

#include <cmath>
#include <filesystem>

namespace tevrak::MeshBuilder
{
    namespace
    {
        // In the order of a vertex's entries, so the loop counter in ReadVertex picks the right
        // name for a message.
        constexpr const char* kComponentNames[] = {"x", "y", "z", "red", "green", "blue", "alpha"};

        // Each reader leaves the Lua stack as it found it.
        bool ReadVertex(lua_State* lua, const lua_Integer entry, sVertex& vertex, std::string& error)
        {
            // Entries are numbered from 1 in messages, as Lua counts them, although the indices
            // count vertices from 0.
            const std::string where = "entry " + std::to_string(entry) + " of 'vertices'";
            if (!lua_istable(lua, -1) || lua_rawlen(lua, -1) != 7)
            {
                error = where + " must be a list of seven numbers {x, y, z, red, green, blue, alpha}";
                return false;
            }
            for (int i = 0; i < 7; ++i)
            {
                lua_rawgeti(lua, -1, i + 1);
                // Tests the real type, since lua_tonumber would also accept a string such as "1".
                const bool isNumber = lua_type(lua, -1) == LUA_TNUMBER;
                const lua_Number value = isNumber ? lua_tonumber(lua, -1) : 0.0;
                // True only for numbers that Lua stores as integers, so a color of 255 is accepted
                // and 255.0 is refused.
                const bool isInteger = isNumber && lua_isinteger(lua, -1);
                const lua_Integer integer = isInteger ? lua_tointeger(lua, -1) : 0;
                // Popped before the checks, so each failure below can return without touching the
                // stack.
                lua_pop(lua, 1);
                if (i < 3)
                {
                    // The limit lies under the largest float, about 3.4e38, so the cast below
                    // can't overflow to infinity.
                    if (!isNumber || !std::isfinite(value) || std::fabs(value) > 3.0e38)
                    {
                        error = where + ": " + kComponentNames[i] + " must be a finite number";
                        return false;
                    }
                    vertex.position[i] = static_cast<float>(value);
                }
                else
                {
                    if (!isInteger || integer < 0 || integer > 255)
                    {
                        error = where + ": " + kComponentNames[i] + " must be an integer from 0 to 255";
                        return false;
                    }
                    // Entries 3 to 6 are the colors, so alpha, at i = 6, lands in color[3].
                    vertex.color[i - 3] = static_cast<uint8_t>(integer);
                }
            }
            return true;
        }

        // Expects the returned table on top and leaves it there, so that ReadIndices can follow.
        // On failure the mesh may be partly filled.
        bool ReadVertices(lua_State* lua, sMeshData& mesh, std::string& error)
        {
            lua_getfield(lua, -1, "vertices");
            // Anything but a table counts as length 0, so a missing field and an empty list share
            // one message.
            const lua_Unsigned count = lua_istable(lua, -1) ? lua_rawlen(lua, -1) : 0;
            if (count == 0 || count > kMaxVertexCount)
            {
                lua_pop(lua, 1);
                error = "'vertices' must be a list of 1 to 65535 vertices";
                return false;
            }
            mesh.vertices.resize(count);
            for (lua_Unsigned i = 0; i < count; ++i)
            {
                lua_rawgeti(lua, -1, static_cast<lua_Integer>(i + 1));
                const bool isRead = ReadVertex(lua, static_cast<lua_Integer>(i + 1), mesh.vertices[i], error);
                lua_pop(lua, 1);
                if (!isRead)
                {
                    // The entry is already gone; this second pop removes the 'vertices' list.
                    lua_pop(lua, 1);
                    return false;
                }
            }
            lua_pop(lua, 1);
            return true;
        }

        // Needs the vertices already in mesh, since their number sets the range of valid indices.
        bool ReadIndices(lua_State* lua, sMeshData& mesh, std::string& error)
        {
            lua_getfield(lua, -1, "indices");
            const lua_Unsigned count = lua_istable(lua, -1) ? lua_rawlen(lua, -1) : 0;
            if (count == 0 || count > kMaxIndexCount - kMaxIndexCount % 3 || count % 3 != 0)
            {
                lua_pop(lua, 1);
                error = "'indices' must be a list of whole triangles: 3 to 65533 indices, a multiple of 3";
                return false;
            }
            const auto vertexCount = static_cast<lua_Integer>(mesh.vertices.size());
            mesh.indices.resize(count);
            for (lua_Unsigned i = 0; i < count; ++i)
            {
                lua_rawgeti(lua, -1, static_cast<lua_Integer>(i + 1));
                const bool isInteger = lua_isinteger(lua, -1);
                const lua_Integer index = isInteger ? lua_tointeger(lua, -1) : -1;
                lua_pop(lua, 1);
                if (!isInteger || index < 0 || index >= vertexCount)
                {
                    lua_pop(lua, 1);
                    error = "entry " + std::to_string(i + 1) + " of 'indices' must be a vertex number from 0 to " +
                            std::to_string(vertexCount - 1) + " (there are " + std::to_string(vertexCount) +
                            " vertices)";
                    return false;
                }
                // The cast loses nothing: with at most 65535 vertices, the largest index is 65534.
                mesh.indices[i] = static_cast<uint16_t>(index);
            }
            lua_pop(lua, 1);
            return true;
        }

        // Leaves values on the stack when it returns, which does no harm because ReadMeshSource
        // closes the state right after.
        bool RunSource(lua_State* lua, const char* path, sMeshData& mesh, std::string& error)
        {
            // Helper modules beside the source, and nothing from elsewhere.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            // Lua's require puts the module name in place of the '?'. For "meshes/ship.lua" the
            // search path is "meshes/?.lua"; for plain "ship.lua" the folder is empty, so it
            // becomes "./?.lua". It must be set before the chunk runs, because the chunk may call
            // require.
            const std::string searchPath = (folder.empty() ? std::string(".") : folder.string()) + "/?.lua";
            lua_getglobal(lua, "package");
            lua_pushstring(lua, searchPath.c_str());
            lua_setfield(lua, -2, "path");
            lua_pushstring(lua, "");
            lua_setfield(lua, -2, "cpath");
            lua_pop(lua, 1);

            if (luaL_loadfilex(lua, path, "t") != LUA_OK || lua_pcall(lua, 0, 1, 0) != LUA_OK)
            {
                const char* message = lua_tostring(lua, -1);
                // The message is copied into error here, as Lua's own text is gone once the state
                // is closed.
                error = message != nullptr ? message : "the source couldn't be run";
                return false;
            }
            if (!lua_istable(lua, -1))
            {
                error = "the source must return a table with 'vertices' and 'indices'";
                return false;
            }
            return ReadVertices(lua, mesh, error) && ReadIndices(lua, mesh, error);
        }
    }

    // The single exit after RunSource closes the state for success and failure alike. Use mesh
    // only after true.
    bool ReadMeshSource(const char* path, sMeshData& mesh, std::string& error)
    {
        lua_State* const lua = luaL_newstate();
        if (lua == nullptr)
        {
            error = "there is not enough memory to run Lua";
            return false;
        }
        // The project's own build-time sources: the standard libraries are theirs to use.
        luaL_openlibs(lua);
        const bool isRead = RunSource(lua, path, mesh, error);
        lua_close(lua);
        return isRead;
    }
}
