/*
 * Carries an operation's outcome in one 32-bit value, with named values for the common outcomes.
 */
#pragma once

#include <cstdint>

namespace tevrak
{
    // Bit 31 is the success flag; callers test only that bit or compare with a named result.
    class cResult
    {
    public:
        // The default equals Results::Undefined, whose bit 31 is clear, so a result that was never
        // assigned counts as a failure.
        constexpr cResult() = default;
        constexpr explicit cResult(uint32_t value) : m_value(value) {}

        constexpr bool IsSuccess() const { return (m_value & 0x80000000u) != 0; }
        constexpr bool IsFailure() const { return !IsSuccess(); }
        constexpr uint32_t GetValue() const { return m_value; }

        // Compares the whole value, so two failures with different codes are unequal although
        // IsFailure() holds for both.
        constexpr bool operator==(const cResult&) const = default;

    private:
        uint32_t m_value = 0x00FF007Fu;
    };

    namespace Results
    {
        inline constexpr cResult Success{0x80000015u};
        inline constexpr cResult Failure{0x007F0016u};
        inline constexpr cResult InvalidFile{0x007F001Au};
        inline constexpr cResult FileDoesntExist{0x007F001Cu};
        inline constexpr cResult OutOfMemory{0x007F001Eu};
        inline constexpr cResult TimeOut{0x00010022u};
        inline constexpr cResult Undefined{0x00FF007Fu};
    }
}
