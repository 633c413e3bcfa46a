/*
 * Keeps the player's controls in the keys file, reading them at load and writing changes back.
 * m_playerControls holds the controls in force and m_keysFileControls those the file was last
 * known to give, and a write passes both to EditKeysText with the file's present text. Loading has
 * to come before any write, since it sets that baseline and decides whether writing is allowed.
 */
#include "KeysFile.h"
#include "cVantrel.h"

#include <Logging/Logging.h>
#include <Platform/AtomicFile.h>
#include <Platform/FileContents.h>

#include <new>
#include <string>

namespace tevrak
{
    namespace
    {
        // Far more than every action with all its keys and controls.
        constexpr uint64_t kKeysFileSizeLimit = 64 * 1024;
    }

    void cVantrel::LoadPlayerControls()
    {
        Platform::sFileContents contents;
        std::string errorMessage;
        // If there is no file, the controls as they stand now remain the baseline that a later
        // write compares with.
        m_keysFileControls = m_playerControls;
        const cResult result = Platform::ReadFileContents(kKeysFileName, contents, &errorMessage, kKeysFileSizeLimit);
        if (result == Results::FileDoesntExist)
        {
            return;
        }
        if (result.IsFailure())
        {
            // Writing is barred so that a file which exists but couldn't be read isn't replaced by
            // one made from the defaults.
            m_mayWriteKeysFile = false;
            Logging::WriteError("The keys file couldn't be read, so the controls are the defaults and the file won't "
                                "be written: %s",
                                result == Results::OutOfMemory ? "Out of memory" : errorMessage.c_str());
            return;
        }
        ReadKeysText({static_cast<const char*>(contents.data), static_cast<size_t>(contents.size)}, kKeysFileName,
                     m_playerControls);
        // ReadKeysText works on a view of this buffer, so it can't be released any earlier.
        contents.Release();
        m_keysFileControls = m_playerControls;
        Logging::WriteMessage("Read the controls from %s", kKeysFileName);
        tevrak::ApplyPlayerControls(m_playerControls, m_isLayoutB, m_keyBindings, m_gamepadBindings);
    }

    void cVantrel::WritePlayerControls()
    {
        if (!m_mayWriteKeysFile)
        {
            Logging::WriteError("%s wasn't written, as it couldn't be read: the controls hold for this run only",
                                kKeysFileName);
            return;
        }
        try
        {
            // The text is read afresh rather than kept from the load, so changes made to the file
            // in the meantime are part of what is edited.
            std::string old;
            std::string errorMessage;
            if (const cResult result = Platform::ReadTextFile(kKeysFileName, old, &errorMessage, kKeysFileSizeLimit);
                result.IsFailure())
            {
                Logging::WriteError("%s wasn't written, as it couldn't be read again, so the controls hold for this "
                                    "run only: %s",
                                    kKeysFileName,
                                    result == Results::OutOfMemory ? "Out of memory" : errorMessage.c_str());
                return;
            }
            const std::string text = EditKeysText(old, m_keysFileControls, m_playerControls);
            if (Platform::WriteFileAtomically(kKeysFileName, text.data(), text.size()).IsSuccess())
            {
                // Moved on only after a successful write. After a failure the old baseline stays,
                // so the next write still covers these changes.
                m_keysFileControls = m_playerControls;
                Logging::WriteMessage("Wrote the controls to %s", kKeysFileName);
            }
            else
            {
                Logging::WriteError("The controls hold for this run only");
            }
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("There isn't enough memory to write %s: the controls hold for this run only",
                                kKeysFileName);
        }
    }
}
