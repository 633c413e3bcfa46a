#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tevrak
{
    class cDuel;
    struct sDuelState;
    namespace Input
    {
        class cInputBuffer;
    }

    // Takes a text piece by piece; pieces are not zero-terminated.
    struct sTextSink
    {
        void (*write)(void* context, const char* text, size_t size) = nullptr;
        void* context = nullptr;
    };

    // The duel's state as one line of JSON, line break included: the step number, both fighters, the hit
    // effects, the score and the queued inputs by name, oldest first. Floats with 9 significant digits, enough
    // to tell every f32 apart. Allocates nothing.
    void WriteDuelState(const sTextSink& sink, uint64_t step, const cDuel& duel);
    // The same for a state of a duel played with these inputs.
    void WriteDuelState(const sTextSink& sink, uint64_t step, const sDuelState& state,
                        const Input::cInputBuffer& inputs);

    // What the reader of such lines takes: the fields of a line and how deep its objects nest (a field's name,
    // nested names joined with dots, must fit sStateDifference::field).
    inline constexpr size_t kMostStateLineFields = 48;
    inline constexpr int kDeepestStateLine = 3;

    // Where two such lines first differ: the field's dotted name ("player.x"; "queue" for the whole queue)
    // and its value in each. An empty field means they are equal.
    struct sStateDifference
    {
        char field[64] = {};
        std::string_view expected;
        std::string_view actual;
    };

    // Compares two duel-state lines field by field, in order; a line break at the end of either is ignored.
    // False when either is not a duel-state line of the form above (then difference is left alone).
    bool CompareDuelStates(std::string_view expected, std::string_view actual, sStateDifference& difference);

    // True when the text is a well-formed duel-state line: an object of fields with numbers, texts, true,
    // false, nested objects and arrays of texts.
    bool IsDuelStateLine(std::string_view text);
}
