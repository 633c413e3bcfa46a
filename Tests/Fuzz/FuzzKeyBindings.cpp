// The key-bindings asset loader (cKeyBindings::LoadBindings) on arbitrary bytes, with the game's nine actions
// registered as the game registers them, then a few updates over what it loaded, with presses the states did not
// show among them.
#include "FuzzSupport.h"

#include <Input/cKeyBindings.h>

#include <array>
#include <string>

namespace
{
    // A key is down when its number plus the phase is even, so raising the phase by one flips each
    // key. Key 4 is down in phase 0, up in phase 1 and down again in phase 2.
    class cHalfTheKeysDown final : public tevrak::Input::iKeyStateSource
    {
    public:
        bool IsKeyDown(const tevrak::Input::eKey key) const override
        {
            return (static_cast<unsigned>(key) + m_phase) % 2 == 0;
        }
        tevrak::Input::sKeyPresses TakePresses() const override
        {
            tevrak::Input::sKeyPresses presses;
            for (unsigned key = 0; key < tevrak::Input::kKeyCount; ++key)
            {
                // The counts run from 0 to 2 with no regard to IsKeyDown. In phase 0, key 1 is up
                // with one press and key 0 is down with none, so the two sources disagree both
                // ways.
                presses.counts[key] = static_cast<uint8_t>((key + m_phase) % 3);
            }
            return presses;
        }
        unsigned m_phase = 0;
    };

    void CountEvent(int32_t, tevrak::Input::eEvent, void* const userData) { ++*static_cast<unsigned*>(userData); }

    // The place in this array is the id the action is registered with, MoveLeft 0 to Quit 8, so
    // the order matters.
    constexpr std::array kActionNames = {"MoveLeft",   "MoveRight", "LightAttack", "HeavyAttack", "Dodge",
                                         "Jump",       "Restart",   "SwapLayout",  "Quit"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile("fuzz.input", data, size);
    cHalfTheKeysDown keys;
    Input::cKeyBindings bindings(keys);
    unsigned eventCount = 0;
    for (size_t i = 0; i < kActionNames.size(); ++i)
    {
        if (bindings.RegisterAction(kActionNames[i], static_cast<int32_t>(i), &CountEvent, &eventCount).IsFailure())
        {
            fuzz::Fail("the game's actions couldn't be registered");
        }
    }
    std::string errorMessage;
    const cResult result = bindings.LoadBindings("fuzz.input", &errorMessage);
    // Success and an empty message must come together, so equal values are right and either
    // mismatch stops the run.
    if (result.IsSuccess() != errorMessage.empty())
    {
        fuzz::Fail("LoadBindings gave a message with success or none with a failure");
    }
    if (result.IsSuccess())
    {
        // Three phases give each key each of the press counts 0, 1 and 2 once, and flip its state
        // twice.
        for (unsigned phase = 0; phase < 3; ++phase)
        {
            keys.m_phase = phase;
            bindings.Update(true);
        }
    }
    return 0;
}
