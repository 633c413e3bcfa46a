/*
 * Gives a fuzzing process its own folder to work in, writes each input there and keeps the log
 * from growing. EnterScratchFolder has to run first, because the other functions use names
 * relative to the working folder. Trouble with the folder or an input file exits with status 1,
 * while a broken promise aborts, which keeps the two apart.
 */
#include "FuzzSupport.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tevrak::fuzz
{
    namespace
    {
        std::string s_scratchFolder;

        void RemoveScratchFolder()
        {
            // The log lies in the folder, so it is closed before the folder is removed.
            Logging::CleanUp();
            std::error_code ignored;
            std::filesystem::remove_all(s_scratchFolder, ignored);
        }
    }

    void EnterScratchFolder()
    {
        // Each run writes its input to a file: in memory (/dev/shm) that is many times faster than on a disk.
        const char* const temporary = std::getenv("TMPDIR");
        std::error_code ignored;
        // A TMPDIR that is set but empty counts as not set.
        const char* const folder = temporary != nullptr && *temporary != '\0'           ? temporary
                                   : std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm"
                                                                                         : "/tmp";
        std::string pattern = std::string(folder) + "/tevrak-fuzz-XXXXXX";
        // mkdtemp writes the real name over the six X characters, so it needs a writable string,
        // and pattern holds the folder's path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0)
        {
            std::perror("tevrak fuzz: no scratch folder");
            std::exit(1);
        }
        s_scratchFolder = pattern;
        std::atexit(&RemoveScratchFolder);
    }

    void WriteScratchFile(const char* const name, const uint8_t* const data, const size_t size)
    {
        std::FILE* const file = std::fopen(name, "wb");
        // An empty input passes, since zero bytes written equals its size. The close is checked
        // too, as buffered bytes may fail to be written only then.
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        {
            std::perror("tevrak fuzz: the input couldn't be written to the scratch folder");
            std::exit(1);
        }
    }

    void TrimLog()
    {
        static unsigned s_runs = 0;
        if (++s_runs % 4096 == 0)
        {
            Logging::CleanUp();
            std::remove(Logging::kFileName);
        }
    }

    void Fail(const char* const what)
    {
        std::fprintf(stderr, "tevrak fuzz: %s\n", what);
        std::abort();
    }
}
