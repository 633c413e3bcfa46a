// Builds the binary font file from a font source:  FontBuilder <source.font.txt> <output.font>

#include "FontSource.h"

#include <cstdio>

int main(int argumentCount, char** arguments)
{
    if (argumentCount != 3)
    {
        std::fprintf(stderr, "Usage: FontBuilder <source.font.txt> <output.font>\n");
        return 2;
    }
    tevrak::Graphics::sFontData font;
    std::string error;
    if (!tevrak::FontBuilder::ReadFontSource(arguments[1], font, error) ||
        !tevrak::FontBuilder::WriteFontFile(arguments[2], font, error))
    {
        std::fprintf(stderr, "FontBuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
