#pragma once

#include <d3d11.h>

#include <cstdint>

// Small helpers every Direct3D file of the Graphics module shares.
namespace tevrak::Graphics::Direct3d
{
    // Device objects are kept in platform-free fields as uintptr_t.
    template <typename tInterface>
    tInterface* FromHandle(const uintptr_t deviceObject)
    {
        return reinterpret_cast<tInterface*>(deviceObject);
    }

    template <typename tInterface>
    uintptr_t ToHandle(tInterface* const deviceObject)
    {
        return reinterpret_cast<uintptr_t>(deviceObject);
    }

    // Releases the object a platform-free field names, if any, and forgets it.
    template <typename tInterface>
    void ReleaseHandle(uintptr_t& deviceObject)
    {
        if (deviceObject != 0)
        {
            FromHandle<tInterface>(deviceObject)->Release();
            deviceObject = 0;
        }
    }

    template <typename tInterface>
    void Release(tInterface*& deviceObject)
    {
        if (deviceObject != nullptr)
        {
            deviceObject->Release();
            deviceObject = nullptr;
        }
    }

    // HRESULTs are logged as their 32 bits in hexadecimal.
    inline unsigned int ToCode(const HRESULT result)
    {
        return static_cast<unsigned int>(result);
    }
}
