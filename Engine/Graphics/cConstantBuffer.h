#pragma once

#include <Results/Results.h>

#include <cstdint>

namespace tevrak::Graphics
{
    // The type is also the binding the block is read from.
    enum class eConstantBufferType : uint8_t
    {
        Frame = 0,     // sFrameConstants, 144 bytes, vertex and fragment stages
        Reserved = 1,  // no block defined; never created
        DrawCall = 2,  // localToWorld, 64 bytes, vertex stage
    };

    // A dynamic constant block that is rewritten whole with every update.
    class cConstantBuffer
    {
    public:
        // A raw type, so that a wrong one can still be represented and refused by Initialize().
        constexpr explicit cConstantBuffer(uint8_t type) : m_type(type) {}
        cConstantBuffer(const cConstantBuffer&) = delete;
        cConstantBuffer& operator=(const cConstantBuffer&) = delete;

        // Main thread: creates the device buffer (its size rounded up to a multiple of 16) and binds it to
        // the binding of its type.
        cResult Initialize();
        // Replaces the whole block with GetSize() bytes from data; a failure is logged and the block keeps
        // its old contents.
        void Update(const void* data);
        // Releases the device buffer; safe when there is none.
        void CleanUp();

        uint64_t GetSize() const { return m_size; }
        uint8_t GetType() const { return m_type; }
        uintptr_t GetDeviceBuffer() const { return m_deviceBuffer; }

        // 0 for a type without a block.
        static uint64_t GetBlockSize(uint8_t type);

    private:
        cResult CreateDeviceBuffer();

        uint64_t m_size = 0;
        uintptr_t m_deviceBuffer = 0;
        // Where the back end keeps the block's copies one after another (OpenGL): each update takes the next
        // slot, so that no draw still to run ever waits for its block to be rewritten.
        uint64_t m_slotSize = 0;
        uint32_t m_slotCount = 0;
        uint32_t m_nextSlot = 0;
        uint8_t m_type;
    };
}
