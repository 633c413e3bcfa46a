#pragma once

#include "cReplayRecorder.h"

#include <Results/Results.h>

#include <cstdint>
#include <string>

namespace tevrak
{
    // A new replay file in the folder "replays" of the working folder (made if missing), named by the local
    // time it was created ("replays/2026-12-16_14-03-27.replay"; "..._2.replay" and on if that is taken).
    class cReplayFile final : public iReplayOutput
    {
    public:
        static constexpr const char* kFolder = "replays";

        cReplayFile() = default;
        cReplayFile(const cReplayFile&) = delete;
        cReplayFile& operator=(const cReplayFile&) = delete;
        ~cReplayFile() { Close(); }

        // On failure, reason says what the system failed to do and why; nothing is logged.
        cResult Create(std::string& reason);
        // Logs the first failure; later writes fail without a word.
        bool Write(const char* data, size_t size) override;
        bool TakeBack(uint64_t size) override;
        void Close();

        const char* GetPath() const { return m_path; }

    private:
        intptr_t m_handle = -1;
        bool m_hasFailed = false;
        char m_path[64] = {};
    };

    // The back ends' part of it.
    namespace ReplayFiles
    {
        struct sLocalTime
        {
            int year = 0;
            int month = 0;
            int day = 0;
            int hour = 0;
            int minute = 0;
            int second = 0;
        };

        enum class eCreation
        {
            Created,
            Taken,
            Failed,
        };

        sLocalTime GetLocalTimeNow();
        // True when the folder is there afterwards; else reason says why.
        bool MakeFolder(const char* path, std::string& reason);
        // A new file for writing; never replaces one.
        eCreation CreateNewFile(const char* path, intptr_t& handle, std::string& reason);
        // The whole piece or false with the reason.
        bool WriteToFile(intptr_t handle, const char* path, const char* data, size_t size, std::string& reason);
        // Cuts the file to its first size bytes, the next write going on from there; else false with the reason.
        bool CutFile(intptr_t handle, const char* path, uint64_t size, std::string& reason);
        void CloseFile(intptr_t handle);
    }
}
