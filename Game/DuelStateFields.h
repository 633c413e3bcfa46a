#pragma once

#include "sDuelState.h"

#include <cstdint>

namespace tevrak
{
    // The duel's state field by field in one fixed order: the one list that its checksum, its compact form in
    // replays and the naming of fields that differ all go by. visit(name, field) is called once a field with a
    // reference to it (const when the state is); the queued presses are one field. A field added to
    // sDuelState is added here, or the size below stops the build.
    template <typename tState, typename tVisit>
    void VisitDuelState(tState& state, tVisit&& visit)
    {
        visit("player.state", state.player.state);
        visit("player.stateTime", state.player.stateTime);
        visit("player.x", state.player.x);
        visit("player.jumpHeight", state.player.jumpHeight);
        visit("player.lunge", state.player.lunge);
        visit("player.health", state.player.health);
        visit("player.isHitResolved", state.player.isHitResolved);
        visit("player.hurtFlashTime", state.player.hurtFlashTime);
        visit("enemy.state", state.enemy.state);
        visit("enemy.stateTime", state.enemy.stateTime);
        visit("enemy.x", state.enemy.x);
        visit("enemy.lunge", state.enemy.lunge);
        visit("enemy.decisionTime", state.enemy.decisionTime);
        visit("enemy.windupDuration", state.enemy.windupDuration);
        visit("enemy.health", state.enemy.health);
        visit("enemy.stateFlag", state.enemy.stateFlag);
        visit("enemy.hurtFlashTime", state.enemy.hurtFlashTime);
        visit("enemy.strikeCount", state.enemy.strikeCount);
        visit("hitStopTime", state.hitStopTime);
        visit("sparkTime", state.sparkTime);
        visit("sparkX", state.sparkX);
        visit("sparkY", state.sparkY);
        visit("clock", state.clock);
        visit("playerRoundWins", state.playerRoundWins);
        visit("enemyRoundWins", state.enemyRoundWins);
        visit("isMoveLeftHeld", state.isMoveLeftHeld);
        visit("isMoveRightHeld", state.isMoveRightHeld);
        visit("isRestartRequested", state.isRestartRequested);
        visit("demoCooldownTime", state.demoCooldownTime);
        visit("demoRoundOverTime", state.demoRoundOverTime);
        visit("demoLastReactedStrike", state.demoLastReactedStrike);
        visit("demoAttackCount", state.demoAttackCount);
        visit("queue", state.queue);
    }
    inline constexpr uint32_t kDuelStateFieldCount = 33;

    // Both platforms lay the state out alike; a new field changes the size, and then belongs in the list above.
    static_assert(sizeof(sPlayerFighter) == 32 && sizeof(sEnemyFighter) == 40 &&
                  sizeof(sDuelState) == 120 + sizeof(Input::sInputQueue));
}
