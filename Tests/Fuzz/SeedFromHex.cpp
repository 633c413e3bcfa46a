// Writes the bytes that a hex listing spells: pairs of hex digits, blanks between them ignored, and '#' to
// the end of a line a comment. Keeps the binary formats' seeds readable in the source tree.
//   tevrak_fuzz_seed_from_hex <listing.hex> <output>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: tevrak_fuzz_seed_from_hex <listing.hex> <output>\n");
        return 2;
    }
    std::ifstream input(argv[1]);
    if (!input)
    {
        std::fprintf(stderr, "tevrak_fuzz_seed_from_hex: can't read %s\n", argv[1]);
        return 1;
    }
    std::vector<char> bytes;
    std::string digits;
    for (std::string line; std::getline(input, line);)
    {
        for (const char c : line.substr(0, line.find('#')))
        {
            if (std::isspace(static_cast<unsigned char>(c)))
            {
                continue;
            }
            if (!std::isxdigit(static_cast<unsigned char>(c)))
            {
                std::fprintf(stderr, "tevrak_fuzz_seed_from_hex: %s holds '%c', which is not a hex digit\n", argv[1], c);
                return 1;
            }
            digits += c;
            if (digits.size() == 2)
            {
                bytes.push_back(static_cast<char>(std::stoi(digits, nullptr, 16)));
                digits.clear();
            }
        }
    }
    if (!digits.empty())
    {
        std::fprintf(stderr, "tevrak_fuzz_seed_from_hex: %s ends with half a byte\n", argv[1]);
        return 1;
    }
    std::ofstream output(argv[2], std::ios::binary);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output)
    {
        std::fprintf(stderr, "tevrak_fuzz_seed_from_hex: can't write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
