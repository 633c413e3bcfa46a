/*
 * Numbers the game's meshes and lists the file that each is loaded from. cVantrel::SetUpScene
 * walks the indices from 0 up to kMeshCount and loads kMeshPaths[i] into meshes[i], so that an
 * enumerator stands for both.
 */
#pragma once

#include <cstddef>

namespace tevrak::Scene
{
    // The game's meshes, in the order the game holds them.
    enum eMesh : size_t
    {
        Floor,
        Pillar,
        Shadow,
        Spark,
        PipPlayer,
        PipEnemy,
        PipEmpty,
        SlotLight,
        SlotHeavy,
        SlotDodge,
        SlotJump,
        SlotFrame,
        PlayerStanding,
        PlayerAttack,
        PlayerDodge,
        PlayerHurt,
        EnemyStanding,
        EnemyWindup,
        EnemyStrike,
        EnemyHurt,
        Dead,
        kMeshCount
    };

    // The entries must stand in the order of eMesh: Spark is 3, and entry 3 is spark.mesh. A path
    // too many doesn't compile, but a missing one does and leaves a null pointer at the end.
    inline constexpr const char* kMeshPaths[kMeshCount] = {
        "data/Meshes/floor.mesh",
        "data/Meshes/pillar.mesh",
        "data/Meshes/shadow.mesh",
        "data/Meshes/spark.mesh",
        "data/Meshes/pip_player.mesh",
        "data/Meshes/pip_enemy.mesh",
        "data/Meshes/pip_empty.mesh",
        "data/Meshes/slot_light.mesh",
        "data/Meshes/slot_heavy.mesh",
        "data/Meshes/slot_dodge.mesh",
        "data/Meshes/slot_jump.mesh",
        "data/Meshes/slot_frame.mesh",
        "data/Meshes/dovik_player.mesh",
        "data/Meshes/dovik_player_attack.mesh",
        "data/Meshes/dovik_player_dodge.mesh",
        "data/Meshes/dovik_player_hurt.mesh",
        "data/Meshes/dovik_enemy.mesh",
        "data/Meshes/dovik_enemy_windup.mesh",
        "data/Meshes/dovik_enemy_strike.mesh",
        "data/Meshes/dovik_enemy_hurt.mesh",
        "data/Meshes/dovik_dead.mesh",
    };
}
