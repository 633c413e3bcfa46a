/*
 * Provides one shared key state source whose keys are never down, leaving presses and pointer to
 * the base class.
 */
#include "iKeyStateSource.h"

namespace tevrak::Input
{
    namespace
    {
        class cNoKeyStates final : public iKeyStateSource
        {
        public:
            bool IsKeyDown(eKey) const override { return false; }
        };
    }

    const iKeyStateSource& GetNoKeyStates()
    {
        static const cNoKeyStates s_keyStates;
        return s_keyStates;
    }
}
