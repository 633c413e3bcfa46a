// Builds a window icon: a picture drawn as rows of palette symbols in a Lua source, written as a 32-bit
// bitmap with alpha (BMP, bottom-up, blue-green-red-alpha) that the engine loads as icon resource <id>.
#include <cLuaSource.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using tevrak::Tools::cLuaSource;

namespace
{
    constexpr size_t kMaxSize = 256;

    bool ParseColor(const std::string& text, std::array<uint8_t, 4>& rgba)
    {
        if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        {
            return false;
        }
        for (size_t i = 0; i < 4; ++i)
        {
            rgba[i] = static_cast<uint8_t>(std::stoul(text.substr(i * 2, 2), nullptr, 16));
        }
        return true;
    }

    void PutU16(std::vector<uint8_t>& bytes, uint32_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }

    void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
    {
        PutU16(bytes, value & 0xFFFFu);
        PutU16(bytes, value >> 16);
    }

    bool Build(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        if (!source.HasOnlyFields(-1, {"palette", "rows"}, "icon"))
        {
            return false;
        }
        std::map<char, std::array<uint8_t, 4>> palette;
        const size_t colorCount = source.PushSequenceOfTables(-1, "palette", "icon", 64);
        if (colorCount == 0)
        {
            return false;
        }
        for (size_t i = 1; i <= colorCount; ++i)
        {
            const std::string where = "palette[" + std::to_string(i) + "]";
            source.PushElement(i);
            const bool hasOnlyFields = source.HasOnlyFields(-1, {"symbol", "color"}, where);
            const auto symbol = source.GetString(-1, "symbol", where);
            const auto color = source.GetString(-1, "color", where);
            source.Pop();
            std::array<uint8_t, 4> rgba{};
            if (!hasOnlyFields || !symbol || !color)
            {
                return false;
            }
            if (symbol->size() != 1 || palette.count((*symbol)[0]) != 0)
            {
                return source.Fail(where + ".symbol must be one character that no other colour uses");
            }
            if (!ParseColor(*color, rgba))
            {
                return source.Fail(where + ".color must be eight hexadecimal digits, RRGGBBAA");
            }
            palette[(*symbol)[0]] = rgba;
        }
        source.Pop();

        const auto rows = source.GetStrings(-1, "rows", "icon", kMaxSize);
        if (!rows)
        {
            return false;
        }
        const size_t width = rows->front().size();
        if (width == 0 || width > kMaxSize)
        {
            return source.Fail("rows[1] must hold 1 to 256 pixels");
        }
        for (size_t y = 0; y < rows->size(); ++y)
        {
            const std::string& row = (*rows)[y];
            if (row.size() != width)
            {
                return source.Fail("rows[" + std::to_string(y + 1) + "] is not as wide as rows[1]");
            }
            for (const char symbol : row)
            {
                if (palette.count(symbol) == 0)
                {
                    return source.Fail("rows[" + std::to_string(y + 1) + "] uses \"" + std::string(1, symbol) +
                                       "\", which is not in the palette");
                }
            }
        }

        const uint32_t height = static_cast<uint32_t>(rows->size());
        const uint32_t imageSize = static_cast<uint32_t>(width) * height * 4;
        constexpr uint32_t kHeadersSize = 14 + 40;
        bytes.clear();
        bytes.push_back('B');
        bytes.push_back('M');
        PutU32(bytes, kHeadersSize + imageSize);
        PutU32(bytes, 0);
        PutU32(bytes, kHeadersSize);
        PutU32(bytes, 40);
        PutU32(bytes, static_cast<uint32_t>(width));
        PutU32(bytes, height);
        PutU16(bytes, 1);
        PutU16(bytes, 32);
        PutU32(bytes, 0);  // uncompressed
        PutU32(bytes, imageSize);
        PutU32(bytes, 2835);  // 72 dots per inch
        PutU32(bytes, 2835);
        PutU32(bytes, 0);
        PutU32(bytes, 0);
        for (size_t y = rows->size(); y-- > 0;)
        {
            for (const char symbol : (*rows)[y])
            {
                const std::array<uint8_t, 4>& rgba = palette[symbol];
                bytes.insert(bytes.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
            }
        }
        return true;
    }
}

int main(int argc, char** argv)
{
    return tevrak::Tools::RunBuilder(argc, argv, "<icon.lua> <icon.bmp>", Build);
}
