// Builds a gamepad mapping from its Lua source:
//   return {
//       deadZone = 0.25,  -- the share of the stick's travel, from 0 up to (not including) 1, that does nothing
//       bindings = {
//           { action = "MoveLeft", controls = { "LeftStickLeft", "DPadLeft" } },
//       },
//   }
// A control is a button (A, B, X, Y, Back, Start, LeftStickPress, RightStickPress, LeftShoulder,
// RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight), a direction of the left stick (LeftStickLeft,
// LeftStickRight, LeftStickUp, LeftStickDown) or the left trigger (LeftTrigger). Actions that are not listed have
// no control on the gamepad.
#include "cLuaSource.h"

#include <Input/GamepadTypes.h>
#include <Tools/LittleEndian.h>

#include <cmath>
#include <string>

namespace
{
    using tevrak::Tools::AppendU16;
    using tevrak::Tools::cLuaSource;
    namespace Input = tevrak::Input;

    constexpr uint16_t kVersion = 1;
    constexpr double kStickTravel = 32767.0;
    // One step below full travel, so the value 32767 stays above even the largest dead zone.
    constexpr uint16_t kMaxDeadZone = 32766;

    // Fills bytes while it is still checking, so after false they may hold part of a file;
    // RunBuilder writes them only after true. The mapping table must be on top of the stack on
    // entry, and its own fields are read before the bindings list is pushed over it.
    bool Build(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        if (!source.HasOnlyFields(-1, {"deadZone", "bindings"}, "the mapping"))
        {
            return false;
        }
        const auto deadZone = source.GetNumber(-1, "deadZone", "the mapping");
        if (!deadZone)
        {
            return false;
        }
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(*deadZone >= 0.0 && *deadZone < 1.0))
        {
            return source.Fail("the mapping: deadZone must be at least 0 and less than 1");
        }
        // 0.25 gives 8191.75, stored as 8192. 0.99999 passes the check above but rounds to 32767,
        // so it is capped at 32766.
        const auto deadZoneValue =
            static_cast<uint16_t>(std::fmin(std::round(*deadZone * kStickTravel), double{kMaxDeadZone}));

        // The limit of 0xFFFF lets the count fit its 16-bit place in the header.
        const size_t count = source.PushSequenceOfTables(-1, "bindings", "the mapping", 0xFFFF);
        if (count == 0)
        {
            return false;
        }
        bytes = {'G', 'P', 'A', 'D'};
        AppendU16(bytes, kVersion);
        AppendU16(bytes, deadZoneValue);
        AppendU16(bytes, static_cast<uint16_t>(count));

        std::vector<std::string> actions;
        for (size_t i = 1; i <= count; ++i)
        {
            std::string where = "binding " + std::to_string(i);
            source.PushElement(i);
            const bool hasOnlyFields = source.HasOnlyFields(-1, {"action", "controls"}, where);
            // Each read runs only if the one before it succeeded, so a value in controls also
            // proves that name has one.
            const auto name = hasOnlyFields ? source.GetString(-1, "action", where) : std::nullopt;
            const auto controls =
                name ? source.GetStrings(-1, "controls", where, Input::kGamepadControlCount) : std::nullopt;
            // Popped before the checks, so that the bindings list is on top again for the next
            // PushElement; the strings read are copies and outlive it.
            source.Pop();
            if (!controls)
            {
                return false;
            }
            if (!TakeActionName(source, *name, where, actions))
            {
                return false;
            }

            std::vector<uint8_t> codes;
            for (const auto& control : *controls)
            {
                // This number goes into the file as it is, so renumbering the controls changes
                // what files already built mean.
                const auto code = static_cast<uint8_t>(Input::FindGamepadControl(control));
                if (code >= Input::kGamepadControlCount)
                {
                    return source.Fail(where + " has the control \"" + control +
                                       "\", which is not a gamepad button or left stick direction");
                }
                for (const uint8_t earlier : codes)
                {
                    if (earlier == code)
                    {
                        return source.Fail(where + " has the control \"" + control + "\" twice");
                    }
                }
                codes.push_back(code);
            }

            // A record is the name's length, the number of controls, the name and the codes:
            // "MoveLeft" with two controls takes 1 + 1 + 8 + 2 = 12 bytes. TakeActionName has
            // limited the name to 255 bytes, so its length fits one byte.
            bytes.push_back(static_cast<uint8_t>(name->size()));
            bytes.push_back(static_cast<uint8_t>(codes.size()));
            bytes.insert(bytes.end(), name->begin(), name->end());
            bytes.insert(bytes.end(), codes.begin(), codes.end());
        }
        source.Pop();
        return true;
    }
}

int main(int argc, char** argv)
{
    return tevrak::Tools::RunBuilder(argc, argv, "<source.lua> <output.mapping>", Build);
}
