/*
 * Keeps the duel in numbered slot files and brings it back from them. A save happens as soon as
 * its key is pressed, while a load is only asked for here and carried out at the beginning of the
 * session's next Step. Both end in a short notice naming the slot, which Step counts down and the
 * view shows.
 */
#include "cDuelSession.h"

#include "StateFile.h"

#include <Logging/Logging.h>

#include <cstdio>
#include <string>

namespace tevrak
{
    namespace
    {
        struct sSlotPath
        {
            // Holds the folder, a slash, the slot's digits and ".state"; snprintf cuts a longer
            // path instead of writing past the end.
            char text[32];
        };

        sSlotPath GetSlotPath(const uint32_t slot)
        {
            sSlotPath path;
            std::snprintf(path.text, sizeof(path.text), "%s/%u.state", cDuelSession::kStatesFolder,
                          static_cast<unsigned>(slot));
            return path;
        }
    }

    void cDuelSession::ApplyStateAction(const eAction action)
    {
        switch (action)
        {
        case eAction::SaveState:
            SaveToSlot();
            break;
        case eAction::LoadState:
            if (m_isPlayingReplay)
            {
                // The file's events drive the duel; taking it over is what goes on from a state.
                ShowStateNotice("State %u not loaded while watching");
                break;
            }
            // Step takes the request up, so the duel is replaced between steps and never in the
            // middle of one.
            m_isStateLoadRequested = true;
            break;
        case eAction::PreviousStateSlot:
            // Slots count from 1 to kStateSlotCount and wrap around: before slot 1 comes the last
            // one.
            m_stateSlot = m_stateSlot == 1 ? kStateSlotCount : m_stateSlot - 1;
            ShowStateNotice("State %u");
            break;
        case eAction::NextStateSlot:
            m_stateSlot = m_stateSlot == kStateSlotCount ? 1 : m_stateSlot + 1;
            ShowStateNotice("State %u");
            break;
        default:
            break;
        }
    }

    void cDuelSession::SaveToSlot()
    {
        const sSlotPath path = GetSlotPath(m_stateSlot);
        std::string reason;
        // The folder has to exist before the file can be written into it.
        if (!ReplayFiles::MakeFolder(kStatesFolder, reason))
        {
            Logging::WriteError("The state couldn't be saved: %s", reason.c_str());
            ShowStateNotice("State %u not saved");
            return;
        }
        // A failed write has been logged, and the slot's old file is whole.
        if (SaveStateFile(path.text, m_duel.state).IsFailure())
        {
            ShowStateNotice("State %u not saved");
            return;
        }
        Logging::WriteMessage("Saved the duel's state in \"%s\"", path.text);
        ShowStateNotice("State %u saved");
    }

    bool cDuelSession::LoadFromSlot()
    {
        const sSlotPath path = GetSlotPath(m_stateSlot);
        sDuelState loaded;
        eStateFileFault fault = eStateFileFault::None;
        const cResult result = LoadStateFile(path.text, loaded, fault);
        if (result == Results::FileDoesntExist)
        {
            Logging::WriteMessage("There is no state in \"%s\" to load", path.text);
            ShowStateNotice("State %u empty");
            return false;
        }
        if (result.IsFailure())
        {
            ShowStateNotice("State %u refused: %s", GetStateFileFaultText(fault));
            return false;
        }
        // The recording so far ends where the duel was; from here the duel goes on from the loaded state, with
        // the keys held now, and a new replay starts from it.
        m_replayRecorder.Finish(m_duel);
        // Closed only after the recorder has finished, since the recorder's end goes into this
        // file.
        m_replayFile.Close();
        loaded.isMoveLeftHeld = m_duel.state.isMoveLeftHeld;
        loaded.isMoveRightHeld = m_duel.state.isMoveRightHeld;
        m_duel.state = loaded;
        // The kept states belong to the duel just left; with them gone, KeepFirstState makes the
        // loaded state the oldest one to step back to.
        m_pastStates.Clear();
        Logging::WriteMessage("Loaded the duel's state from \"%s\"", path.text);
        // Runs after the state is replaced, so the new replay's start is the loaded duel with the
        // current held keys.
        StartRecording(&m_duel.state);
        ShowStateNotice("State %u loaded");
        return true;
    }

    void cDuelSession::ShowStateNotice(const char* const format, const char* const detail)
    {
        // Both arguments are always passed; a format that names only the slot ignores the detail.
        std::snprintf(m_stateNotice, sizeof(m_stateNotice), format, static_cast<unsigned>(m_stateSlot), detail);
        m_stateNoticeSteps = kStateNoticeSteps;
    }
}
