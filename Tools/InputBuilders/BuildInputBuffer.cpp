// Builds an input buffer file from its Lua source:
//   return {
//       capacity = 4,              -- presses held at once, 1 to 255
//       allowDuplicates = false,   -- may a press wait beside an earlier press of the same input?
//       inputs = {                 -- 1 to 255 inputs; an input's index is its place in this list, from 0
//           { name = "Dodge", expiry = 0.4, priority = 3 },
//       },
//   }
#include "cLuaSource.h"

#include <Tools/LittleEndian.h>

#include <cmath>
#include <string>

namespace
{
    using tevrak::Tools::AppendF32;
    using tevrak::Tools::AppendU16;
    using tevrak::Tools::cLuaSource;

    bool Build(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        const std::string root = "the input buffer";
        if (!source.HasOnlyFields(-1, {"capacity", "allowDuplicates", "inputs"}, root))
        {
            return false;
        }
        const auto capacity = source.GetInteger(-1, "capacity", root, 1, 255);
        const auto allowDuplicates = source.GetBoolean(-1, "allowDuplicates", root);
        if (!capacity || !allowDuplicates)
        {
            return false;
        }
        const size_t count = source.PushSequenceOfTables(-1, "inputs", root, 255);
        if (count == 0)
        {
            return false;
        }

        bytes.assign(8, 0);
        bytes[4] = static_cast<uint8_t>(*capacity);
        bytes[5] = *allowDuplicates ? 1 : 0;
        bytes[6] = static_cast<uint8_t>(count);
        std::vector<std::string> names;
        std::vector<uint8_t> namesRegion;
        for (size_t i = 1; i <= count; ++i)
        {
            const std::string where = "inputs[" + std::to_string(i) + "]";
            source.PushElement(i);
            const bool hasOnlyFields = source.HasOnlyFields(-1, {"name", "expiry", "priority"}, where);
            const auto name = hasOnlyFields ? source.GetString(-1, "name", where) : std::nullopt;
            const auto expiry = name ? source.GetNumber(-1, "expiry", where) : std::nullopt;
            const auto priority = expiry ? source.GetInteger(-1, "priority", where, -32768, 32767) : std::nullopt;
            source.Pop();
            if (!name || !expiry || !priority)
            {
                return false;
            }
            if (name->empty() || name->find('\0') != std::string::npos)
            {
                return source.Fail(where + ".name must be a non-empty string without zero bytes");
            }
            for (const auto& earlier : names)
            {
                if (earlier == *name)
                {
                    // The game finds inputs by name, so a second input of the same name could never be used.
                    return source.Fail(where + " repeats the name \"" + *name + "\"");
                }
            }
            // Zero would drop every press before the fighter could take it.
            if (!std::isfinite(*expiry) || *expiry <= 0.0 || *expiry > 3.4e38)
            {
                return source.Fail(where + ".expiry must be a number of seconds greater than 0");
            }
            if (namesRegion.size() > 0xFFFF)
            {
                return source.Fail("the names are too long together: a name must start within the first 65536 bytes");
            }
            names.push_back(*name);

            AppendF32(bytes, static_cast<float>(*expiry));
            AppendU16(bytes, static_cast<uint16_t>(*priority));
            AppendU16(bytes, static_cast<uint16_t>(namesRegion.size()));
            namesRegion.insert(namesRegion.end(), name->begin(), name->end());
            namesRegion.push_back(0);
        }
        source.Pop();
        bytes.insert(bytes.end(), namesRegion.begin(), namesRegion.end());
        return true;
    }
}

int main(int argc, char** argv)
{
    return tevrak::Tools::RunBuilder(argc, argv, "<source.lua> <output.inputbuffer>", Build);
}
