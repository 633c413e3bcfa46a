/*
 * Carries changed settings back into the player's file without rewriting the rest of it. A save
 * checks how the load went, reads the file afresh, turns each change into a Lua assignment, has
 * EditSettingsText work those into the text and only then writes the result over the file. A
 * refusal before that last step leaves the file as it was. Saving doesn't touch the values the
 * getters hand out, which stay those of the load.
 */
#include "SettingsText.h"
#include "UserSettings.h"
#include "UserSettings.internal.h"

#include <Logging/Logging.h>
#include <Platform/AtomicFile.h>
#include <Platform/FileContents.h>

#include <string>
#include <vector>

namespace tevrak::UserSettings
{
    namespace
    {
        // Far more than any file a player writes; the load takes no larger one either.
        constexpr uint64_t kLargestFileInBytes = 16u * 1024u * 1024u;

        cResult Refuse(const char* const why)
        {
            Logging::WriteMessage("The user settings file \"%s\" %s, so the changed settings are not saved in it: "
                                  "they hold for this run only",
                                  kFileName, why);
            return Results::Failure;
        }

        // The file's text as it stands now; empty when there is none yet.
        cResult ReadText(std::string& text)
        {
            std::string message;
            if (Platform::ReadTextFile(kFileName, text, &message, kLargestFileInBytes).IsFailure())
            {
                return Refuse(("can't be read (" + message + ")").c_str());
            }
            return Results::Success;
        }
    }

    cResult SaveSettings(const std::span<const sChange> changes)
    {
        // The load's result is kept, so FileDoesntExist still stands after an earlier save in the
        // same run and has to pass here each time. Any other failure stops the save, as text Lua
        // refused can't be cut into tokens reliably.
        const cResult loadResult = Internal::GetLoadResult();
        if (loadResult.IsFailure() && loadResult != Results::FileDoesntExist)
        {
            return Refuse("could not be read when the game started");
        }
        std::string text;
        if (const cResult result = ReadText(text); result.IsFailure())
        {
            return result;
        }
        std::vector<std::string> values;
        // The assignments hold views of these strings. Without the reserve, growing the vector
        // would move the strings, and a view of a short one, whose characters lie inside the
        // string object, would dangle.
        values.reserve(changes.size());
        std::vector<sAssignment> assignments;
        std::string summary;
        for (const sChange& change : changes)
        {
            values.push_back(Internal::FormatValue(change.setting, change.value));
            assignments.push_back({Internal::GetName(change.setting), values.back()});
            summary += (summary.empty() ? "" : ", ") + std::string(Internal::GetName(change.setting)) + " = " +
                       values.back();
        }
        std::string edited;
        if (!EditSettingsText(text, assignments, edited))
        {
            return Refuse("can't be edited safely (it returns at its top level, or a local there has a changed "
                          "setting's name)");
        }
        if (const cResult result = Platform::WriteFileAtomically(kFileName, edited.data(), edited.size());
            result.IsFailure())
        {
            return result;
        }
        Logging::WriteMessage("Saved %s in the user settings file \"%s\"", summary.c_str(), kFileName);
        return Results::Success;
    }
}
