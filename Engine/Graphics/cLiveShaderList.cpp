/*
 * Keeps raw shader pointers in a vector behind one lock, which each method holds until it returns.
 * The list takes no references, so being listed keeps no shader alive.
 */
#include "cLiveShaderList.h"

#include "LiveShaderLock.h"

#include <Logging/Logging.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tevrak::Graphics
{
    cResult cLiveShaderList::Add(cShader* const shader)
    {
        const LiveShaderLock::cScopedHold hold;
        try
        {
            m_shaders.push_back(shader);
        }
        catch (const std::bad_alloc&)
        {
            // A push_back() that fails leaves the vector as it was, so the caller only has to
            // handle the result.
            return Results::OutOfMemory;
        }
        return Results::Success;
    }

    void cLiveShaderList::Remove(const cShader* const shader)
    {
        const LiveShaderLock::cScopedHold hold;
        const auto found = std::find(m_shaders.begin(), m_shaders.end(), shader);
        // A shader that isn't listed, for instance because Add() failed, is ignored.
        if (found != m_shaders.end())
        {
            m_shaders.erase(found);
        }
    }

    size_t cLiveShaderList::GetCount()
    {
        const LiveShaderLock::cScopedHold hold;
        return m_shaders.size();
    }

    void cLiveShaderList::CheckThatNoneIsAlive()
    {
        const LiveShaderLock::cScopedHold hold;
        if (!m_shaders.empty())
        {
            Logging::WriteError("Not every shader was released. The program will now crash!");
            std::abort();
        }
    }
}
