#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Enumerations whose codes count from 0 to Count, each with its name in a table: keys, gamepad controls.
namespace tevrak::Input::NamedCodes
{
    // The code's name; "" for an invalid code.
    template <typename tCode, size_t kCount>
    const char* GetName(const std::array<const char*, kCount>& names, const tCode code)
    {
        const auto index = static_cast<uint8_t>(code);
        return index < kCount ? names[index] : "";
    }

    // The code with exactly this name (case-sensitive), or tCode::Count when there is none.
    template <typename tCode, size_t kCount>
    tCode Find(const std::array<const char*, kCount>& names, const std::string_view name)
    {
        static_assert(static_cast<size_t>(tCode::Count) == kCount);
        for (size_t index = 0; index < kCount; ++index)
        {
            if (name == names[index])
            {
                return static_cast<tCode>(index);
            }
        }
        return tCode::Count;
    }
}
