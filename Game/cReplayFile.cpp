/*
 * Records a run into a newly created file, leaving the system calls to ReplayFiles. Create has to
 * succeed first, as Write and TakeBack refuse while the handle is -1. The first failure of either
 * sets a flag they share, and both then return false until another Create succeeds, so nothing is
 * added after a broken piece.
 */
#include "cReplayFile.h"

#include <Logging/Logging.h>

#include <cstdio>

namespace tevrak
{
    namespace
    {
        // Runs started in the same second get these suffixes before giving up.
        constexpr int kMostSuffix = 99;
    }

    cResult cReplayFile::Create(std::string& reason)
    {
        // Lets go of an earlier file, whose handle would otherwise be overwritten and stay open.
        Close();
        if (!ReplayFiles::MakeFolder(kFolder, reason))
        {
            return Results::Failure;
        }
        // Read once, so that all the names tried differ only in their suffix.
        const ReplayFiles::sLocalTime now = ReplayFiles::GetLocalTimeNow();
        for (int suffix = 1; suffix <= kMostSuffix; ++suffix)
        {
            char suffixText[8] = {};
            // Stays empty on the first try; the second gives "_2".
            if (suffix > 1)
            {
                std::snprintf(suffixText, sizeof(suffixText), "_%d", suffix);
            }
            // The longest name, with "_99" and a four-digit year, takes 37 characters of the 64.
            std::snprintf(m_path, sizeof(m_path), "%s/%04d-%02d-%02d_%02d-%02d-%02d%s.replay", kFolder, now.year,
                          now.month, now.day, now.hour, now.minute, now.second, suffixText);
            // Creating is itself the test for a taken name; Taken goes on to the next suffix.
            const ReplayFiles::eCreation creation = ReplayFiles::CreateNewFile(m_path, m_handle, reason);
            if (creation == ReplayFiles::eCreation::Created)
            {
                m_hasFailed = false;
                return Results::Success;
            }
            if (creation == ReplayFiles::eCreation::Failed)
            {
                return Results::Failure;
            }
        }
        reason = "every name for a replay of this second up to \"" + std::string(m_path) + "\" is taken";
        return Results::Failure;
    }

    bool cReplayFile::Write(const char* const data, const size_t size)
    {
        if (m_handle == -1 || m_hasFailed)
        {
            return false;
        }
        std::string reason;
        if (!ReplayFiles::WriteToFile(m_handle, m_path, data, size, reason))
        {
            m_hasFailed = true;
            Logging::WriteError("The rest of this run isn't recorded: %s", reason.c_str());
            return false;
        }
        return true;
    }

    // The size is what stays, not what goes: 100 on a file of 250 bytes keeps the first 100.
    bool cReplayFile::TakeBack(const uint64_t size)
    {
        if (m_handle == -1 || m_hasFailed)
        {
            return false;
        }
        std::string reason;
        if (!ReplayFiles::CutFile(m_handle, m_path, size, reason))
        {
            m_hasFailed = true;
            Logging::WriteError("The rest of this run isn't recorded: %s", reason.c_str());
            return false;
        }
        return true;
    }

    void cReplayFile::Close()
    {
        // Makes a second call do nothing, as when the destructor follows an explicit Close.
        if (m_handle != -1)
        {
            ReplayFiles::CloseFile(m_handle);
            m_handle = -1;
        }
    }
}
