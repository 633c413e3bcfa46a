/*
 * Names the game's sound files, loads them into a bank and turns the outcome of a duel step into
 * play requests. One number ties this together: a duel sound's eDuelSound value is its place in
 * kSoundCues, its slot in the bank and the number in its request.
 */
#include "DuelSounds.h"

#include <algorithm>
#include <string>

namespace tevrak
{
    // The order must follow eDuelSound, with the layout swap last at kLayoutSwapSound.
    const sSoundCue kSoundCues[kGameSoundCount] = {
        {"light_swing.wav", 0.70f},
        {"heavy_swing.wav", 0.70f},
        {"enemy_hit.wav", 0.70f},
        {"player_hurt.wav", 0.70f},
        {"dodge.wav", 0.70f},
        {"jump.wav", 0.70f},
        {"landing.wav", 0.70f},
        {"enemy_windup.wav", 0.70f},
        {"enemy_strike.wav", 0.70f},
        {"enemy_defeated.wav", 0.70f},
        {"player_defeated.wav", 0.70f},
        {"round_won.wav", 0.56f},
        {"round_lost.wav", 0.56f},
        {"layout_swap.wav", 0.42f},
    };

    namespace
    {
        // The stage runs about five units either side of its middle.
        float PanAt(const float x)
        {
            // An x of 2.5 pans to 0.5; an x of 6 gives 1.2 and is held at 1.
            return std::clamp(x * 0.2f, -1.0f, 1.0f);
        }
    }

    uint32_t cSoundBank::Load(const char* const dataDirectory)
    {
        // Empties the slots first, so a file that fails now leaves silence, not the sound of an
        // earlier load.
        Release();
        uint32_t loadedCount = 0;
        for (uint32_t i = 0; i < kGameSoundCount; ++i)
        {
            const std::string path = std::string(dataDirectory) + "/Sounds/" + kSoundCues[i].fileName;
            if (Audio::LoadSoundFile(path.c_str(), m_data[i]).IsSuccess())
            {
                m_sounds[i] = m_data[i].sound;
                ++loadedCount;
            }
        }
        return loadedCount;
    }

    void cSoundBank::Release()
    {
        for (uint32_t i = 0; i < kGameSoundCount; ++i)
        {
            m_data[i].Release();
            // Cleared along with the data, so the mixer's table keeps no entry for a released
            // sound.
            m_sounds[i] = {};
        }
    }

    uint32_t GetDuelSoundRequests(const sDuelState& state, const sStepOutcome& outcome,
                                  Audio::sPlayRequest (&requests)[kDuelSoundCount])
    {
        uint32_t count = 0;
        for (uint16_t sound = 0; sound < kDuelSoundCount; ++sound)
        {
            const auto kind = static_cast<eDuelSound>(sound);
            if (!outcome.HasMade(kind))
            {
                continue;
            }
            const bool isAtEnemy = kind == eDuelSound::EnemyHit || kind == eDuelSound::EnemyWindup ||
                                   kind == eDuelSound::EnemyStrike || kind == eDuelSound::EnemyDefeated;
            const bool isRoundOver = kind == eDuelSound::RoundWon || kind == eDuelSound::RoundLost;
            const float pan = isRoundOver ? 0.0f : PanAt(isAtEnemy ? state.enemy.x : state.player.x);
            // Each kind gives at most one request, so kDuelSoundCount places are enough.
            requests[count++] = {sound, kSoundCues[sound].gain, pan};
        }
        return count;
    }
}
