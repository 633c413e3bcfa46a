#pragma once

#include "cPlayerControls.h"

#include <string>
#include <string_view>

namespace tevrak
{
    // The player's keys, beside settings.ini in the working directory: a line an action,
    // "LightAttack = J, MouseLeft ; X" (keys and mouse buttons by their names, then after ';' the gamepad's
    // controls, which may be left out to keep the defaults), '#' to the end of a line a comment.
    inline constexpr const char* kKeysFileName = "keys.txt";

    // Gives the controls the rows the text sets. A bad line (no '=', an unknown action, key or control, a key
    // another line has, a reserved one, none at all, an action given twice) is logged with its line number
    // under fileName and leaves that action its defaults.
    void ReadKeysText(std::string_view text, const char* fileName, cPlayerControls& controls);

    // The file's text for the controls, every bindable action on its line. Throws std::bad_alloc.
    std::string WriteKeysText(const cPlayerControls& controls);

    // The file's text as the player left it, with each action whose controls differ from those written (as the
    // file was read or last written) set anew: the first line naming the action has its setting replaced in
    // place, its comment and line end kept, and any later line naming it becomes a comment (a second one would
    // make the action's lines bad); an action without a line gets one at the end, with the file's line end.
    // Comments, blank lines and the lines naming no action stay as they are. An empty text gets
    // WriteKeysText's. Throws std::bad_alloc.
    std::string EditKeysText(std::string_view text, const cPlayerControls& written, const cPlayerControls& controls);
}
