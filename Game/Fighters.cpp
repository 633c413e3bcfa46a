/*
 * Gives the fighters' states the names that stand in the duel-state line. Lines are compared as
 * text, so a renamed state no longer matches lines written before.
 */
#include "Fighters.h"

namespace tevrak
{
    const char* GetStateName(const ePlayerState state)
    {
        // Without a default case, compilers can warn when a state has no name here.
        switch (state)
        {
        case ePlayerState::Idle: return "Idle";
        case ePlayerState::LightAttack: return "LightAttack";
        case ePlayerState::HeavyAttack: return "HeavyAttack";
        case ePlayerState::Dodge: return "Dodge";
        case ePlayerState::Jump: return "Jump";
        case ePlayerState::Hurt: return "Hurt";
        case ePlayerState::Dead: return "Dead";
        }
        return "";
    }

    const char* GetStateName(const eEnemyState state)
    {
        switch (state)
        {
        case eEnemyState::Idle: return "Idle";
        case eEnemyState::Windup: return "Windup";
        case eEnemyState::Strike: return "Strike";
        case eEnemyState::Recover: return "Recover";
        case eEnemyState::Hurt: return "Hurt";
        case eEnemyState::Dead: return "Dead";
        }
        // Reached by a value outside the cases.
        return "";
    }
}
