// Builds the game's sound effects from their readable descriptions:
//   SoundBuilder <output folder> <name.sound.lua>...
// Each source becomes <output folder>/<name>.wav. All of them are built in one run, which under Wine is one
// start instead of one for each sound.

#include "SoundDescription.h"

#include <Tools/BuiltFile.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argumentCount, char** arguments)
{
    if (argumentCount < 3)
    {
        std::fprintf(stderr, "Usage: SoundBuilder <output folder> <name.sound.lua>...\n");
        return 2;
    }
    const std::string outputFolder = arguments[1];
    for (int i = 2; i < argumentCount; ++i)
    {
        const char* const sourcePath = arguments[i];
        std::string name = std::filesystem::path(sourcePath).filename().string();
        const std::string suffix = ".sound.lua";
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        {
            std::fprintf(stderr, "SoundBuilder: %s: a sound's source is named <name>.sound.lua\n", sourcePath);
            return 1;
        }
        name.resize(name.size() - suffix.size());

        tevrak::SoundBuilder::sSoundDescription description;
        std::string error;
        if (!tevrak::SoundBuilder::ReadSoundSource(sourcePath, description, error))
        {
            std::fprintf(stderr, "SoundBuilder: the sound source %s is not valid: %s\n", sourcePath, error.c_str());
            return 1;
        }
        const std::string outputPath = outputFolder + "/" + name + ".wav";
        if (!tevrak::Tools::WriteBuiltFile(outputPath.c_str(),
                                           tevrak::SoundBuilder::MakeWaveFile(tevrak::SoundBuilder::Synthesize(description)),
                                           error))
        {
            std::fprintf(stderr, "SoundBuilder: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
