// Builds a window icon: a picture drawn as rows of palette symbols in a Lua source, written either as a 32-bit
// bitmap with alpha (BMP, bottom-up, blue-green-red-alpha) that the Linux engine loads as icon resource <id>,
// for an output named *.ico as a Windows icon file of that one picture that the program's resource script
// compiles in, or for an output named *.png as the same picture for a desktop's menus (the installed icon).
#include <cLuaSource.h>

#include <Tools/LittleEndian.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using tevrak::Tools::AppendU16;
using tevrak::Tools::AppendU32;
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

    void PutU32BigEndian(std::vector<uint8_t>& bytes, uint32_t value)
    {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                      static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    }

    // The picture's pixels, top row first, as red-green-blue-alpha.
    struct sPicture
    {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<std::array<uint8_t, 4>> pixels;

        const std::array<uint8_t, 4>& At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
    };

    bool ReadPicture(cLuaSource& source, sPicture& picture)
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

        picture.width = static_cast<uint32_t>(width);
        picture.height = static_cast<uint32_t>(rows->size());
        picture.pixels.clear();
        for (const std::string& row : *rows)
        {
            for (const char symbol : row)
            {
                picture.pixels.push_back(palette[symbol]);
            }
        }
        return true;
    }

    // A bitmap info header (40 bytes) and the colour rows, bottom-up, blue-green-red-alpha.
    void PutBitmap(std::vector<uint8_t>& bytes, const sPicture& picture, uint32_t headerHeight, uint32_t imageSize)
    {
        AppendU32(bytes, 40);
        AppendU32(bytes, picture.width);
        AppendU32(bytes, headerHeight);
        AppendU16(bytes, 1);
        AppendU16(bytes, 32);
        AppendU32(bytes, 0);  // uncompressed
        AppendU32(bytes, imageSize);
        AppendU32(bytes, 2835);  // 72 dots per inch
        AppendU32(bytes, 2835);
        AppendU32(bytes, 0);
        AppendU32(bytes, 0);
        for (uint32_t y = picture.height; y-- > 0;)
        {
            for (uint32_t x = 0; x < picture.width; ++x)
            {
                const std::array<uint8_t, 4>& rgba = picture.At(x, y);
                bytes.insert(bytes.end(), {rgba[2], rgba[1], rgba[0], rgba[3]});
            }
        }
    }

    bool BuildBmp(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        sPicture picture;
        if (!ReadPicture(source, picture))
        {
            return false;
        }
        const uint32_t imageSize = picture.width * picture.height * 4;
        constexpr uint32_t kHeadersSize = 14 + 40;
        bytes.clear();
        bytes.push_back('B');
        bytes.push_back('M');
        AppendU32(bytes, kHeadersSize + imageSize);
        AppendU32(bytes, 0);
        AppendU32(bytes, kHeadersSize);
        PutBitmap(bytes, picture, picture.height, imageSize);
        return true;
    }

    // One icon directory entry and its image: the bitmap with its height doubled (colour rows, then the mask
    // rows), followed by a 1-bit mask, bottom-up, rows padded to 32 bits, set where the picture is transparent
    // for the programs that ignore the alpha channel.
    bool BuildIco(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        sPicture picture;
        if (!ReadPicture(source, picture))
        {
            return false;
        }
        const uint32_t colorSize = picture.width * picture.height * 4;
        const uint32_t maskRowSize = (picture.width + 31) / 32 * 4;
        const uint32_t maskSize = maskRowSize * picture.height;
        const uint32_t imageSize = 40 + colorSize + maskSize;
        constexpr uint32_t kDirectorySize = 6 + 16;
        bytes.clear();
        AppendU16(bytes, 0);
        AppendU16(bytes, 1);  // an icon, not a cursor
        AppendU16(bytes, 1);  // one image
        // Sizes are one byte each; 0 stands for 256.
        bytes.push_back(static_cast<uint8_t>(picture.width));
        bytes.push_back(static_cast<uint8_t>(picture.height));
        bytes.push_back(0);  // no palette
        bytes.push_back(0);
        AppendU16(bytes, 1);
        AppendU16(bytes, 32);
        AppendU32(bytes, imageSize);
        AppendU32(bytes, kDirectorySize);
        PutBitmap(bytes, picture, picture.height * 2, colorSize + maskSize);
        for (uint32_t y = picture.height; y-- > 0;)
        {
            std::vector<uint8_t> row(maskRowSize, 0);
            for (uint32_t x = 0; x < picture.width; ++x)
            {
                if (picture.At(x, y)[3] == 0)
                {
                    row[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
                }
            }
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        return true;
    }
    // The CRC-32 that PNG chunks carry (polynomial 0xEDB88320, over the chunk's type and data).
    uint32_t Crc32(const uint8_t* data, size_t size)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < size; ++i)
        {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
            {
                crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
        }
        return crc ^ 0xFFFFFFFFu;
    }

    void PutPngChunk(std::vector<uint8_t>& bytes, const char (&type)[5], const std::vector<uint8_t>& data)
    {
        PutU32BigEndian(bytes, static_cast<uint32_t>(data.size()));
        const size_t typeStart = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        PutU32BigEndian(bytes, Crc32(bytes.data() + typeStart, bytes.size() - typeStart));
    }

    // A zlib stream of stored (uncompressed) deflate blocks: an icon is small, and this needs no library.
    std::vector<uint8_t> StoredZlibStream(const std::vector<uint8_t>& raw)
    {
        constexpr size_t kMaxBlock = 65535;
        std::vector<uint8_t> stream = {0x78, 0x01};
        size_t offset = 0;
        do
        {
            const size_t size = std::min(kMaxBlock, raw.size() - offset);
            const bool isLast = offset + size == raw.size();
            stream.push_back(isLast ? 1 : 0);
            AppendU16(stream, static_cast<uint16_t>(size));
            AppendU16(stream, static_cast<uint16_t>(~size & 0xFFFFu));
            stream.insert(stream.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                          raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
            offset += size;
        } while (offset < raw.size());
        uint32_t a = 1;
        uint32_t b = 0;
        for (const uint8_t byte : raw)
        {
            a = (a + byte) % 65521u;
            b = (b + a) % 65521u;
        }
        PutU32BigEndian(stream, (b << 16) | a);
        return stream;
    }

    // A PNG of 8-bit red-green-blue-alpha, top row first, every row unfiltered.
    bool BuildPng(cLuaSource& source, std::vector<uint8_t>& bytes)
    {
        sPicture picture;
        if (!ReadPicture(source, picture))
        {
            return false;
        }
        std::vector<uint8_t> header;
        PutU32BigEndian(header, picture.width);
        PutU32BigEndian(header, picture.height);
        header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, colour with alpha, deflate, no filter, no interlace
        std::vector<uint8_t> rows;
        for (uint32_t y = 0; y < picture.height; ++y)
        {
            rows.push_back(0);
            for (uint32_t x = 0; x < picture.width; ++x)
            {
                const std::array<uint8_t, 4>& rgba = picture.At(x, y);
                rows.insert(rows.end(), rgba.begin(), rgba.end());
            }
        }
        bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        PutPngChunk(bytes, "IHDR", header);
        PutPngChunk(bytes, "IDAT", StoredZlibStream(rows));
        PutPngChunk(bytes, "IEND", {});
        return true;
    }
}

int main(int argc, char** argv)
{
    const std::filesystem::path extension = argc == 3 ? std::filesystem::path(argv[2]).extension() : "";
    const auto build = extension == ".ico" ? BuildIco : extension == ".png" ? BuildPng : BuildBmp;
    return tevrak::Tools::RunBuilder(argc, argv, "<icon.lua> <icon.bmp|icon.ico|icon.png>", build);
}
