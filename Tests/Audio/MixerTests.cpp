/*
 * Mixes short runs of known samples through a cMixer and compares the 16-bit output with values
 * worked out by hand, then checks the queue that carries play requests between threads. A test
 * builds its sounds, hands the mixer an array of them with SetSounds(), starts voices by their
 * index in that array with Play(), and pulls frames with MixFrames(). A voice keeps its place
 * between mixes, so successive MixFrames() calls on one mixer continue the same voices. Sample
 * buffers are only pointed to by the sounds and must outlive the mixing.
 */
#include <Audio/cMixer.h>
#include <Audio/SoundFile.h>
#include <Audio/cPlayQueue.h>
#include <Support/AllocationCounter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <thread>
#include <vector>

using namespace tevrak;

namespace
{
    // A sound holding one value in every sample, so that what a voice adds to the output is easy to tell.
    struct sSteadySound
    {
        std::vector<int16_t> samples;
        // Points into the samples vector above. A move takes the vector's heap buffer along, so
        // the pointer stays good; a copy would still point at the original's samples.
        Audio::sSound sound;

        sSteadySound(const int16_t value, const uint32_t frameCount, const uint32_t rate = Audio::kOutputRate)
            : samples(frameCount, value)
        {
            sound = {samples.data(), frameCount, 1, rate};
        }
    };

    // A mix of frameCount frames, interleaved.
    std::vector<int16_t> MixFrames(Audio::cMixer& mixer, const uint32_t frameCount)
    {
        // The filler value shows up wherever Mix() leaves a sample unwritten: a silent channel or
        // the frames after a sound's end must come back as 0, not 12345.
        std::vector<int16_t> output(frameCount * Audio::kOutputChannelCount, 12345);
        mixer.Mix(output.data(), frameCount);
        return output;
    }

    // The output sample expected for a value played at a factor. Input is divided by 32768 and
    // output multiplied by 32767, so a full-scale input cannot leave the 16-bit range at factor 1.
    // For example, 16000 at sqrt(0.5) gives 11313.36, rounded to 11313, and -32768 at 1 gives
    // -32767.
    int16_t Scaled(const int16_t value, const float factor)
    {
        return static_cast<int16_t>(std::lrint(static_cast<float>(value) / 32768.0f * factor * 32767.0f));
    }
}

// The pan keeps the power equal: in the centre each side gets sqrt(0.5) of the gain, and at an end
// one side gets all of it and the other nothing. The sound's 1000 frames far outlast the few
// single-frame mixes, so both voices are still playing at the count.
TEST(MixerTest, GainPanAndMasterGainShapeWhatAVoiceAdds)
{
    sSteadySound steady(16000, 1000);
    Audio::cMixer mixer;
    mixer.SetSounds(&steady.sound, 1);

    mixer.Play({0, 1.0f, 0.0f});
    std::vector<int16_t> out = MixFrames(mixer, 1);
    EXPECT_EQ(out[0], Scaled(16000, std::sqrt(0.5f)));
    EXPECT_EQ(out[1], out[0]);

    // Sums of voices round once at the end, so they may differ from the expected sums by one step.
    mixer.Play({0, 0.5f, -1.0f});  // a second voice, all left
    out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], Scaled(16000, std::sqrt(0.5f) + 0.5f), 1);
    EXPECT_EQ(out[1], Scaled(16000, std::sqrt(0.5f)));

    // The master gain scales the finished sum and also reaches voices that already play: 1.2071 *
    // 0.25 of 16000 comes to about 4828.
    mixer.SetMasterGain(0.25f);
    out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], Scaled(16000, (std::sqrt(0.5f) + 0.5f) * 0.25f), 1);
    EXPECT_EQ(mixer.GetPlayingCount(), 2u);

    // Out of range: the gains and the pan are held to their ends; an unknown sound plays nothing.
    mixer.SetMasterGain(7.0f);
    out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], Scaled(16000, std::sqrt(0.5f) + 0.5f), 1);
    Audio::cMixer right;
    right.SetSounds(&steady.sound, 1);
    // Gain 3 is held to 1 and pan 2 to 1, so the left side is silent and the right gets the sample
    // at full gain. The request for sound 5 is outside the array of one and must not take up a
    // voice, as the count of 1 confirms.
    right.Play({0, 3.0f, 2.0f});
    right.Play({5, 1.0f, 0.0f});
    out = MixFrames(right, 1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], Scaled(16000, 1.0f));
    EXPECT_EQ(right.GetPlayingCount(), 1u);
}

// Three voices at each end of the pan sum to about three times full scale, positive on the right
// and negative on the left, so both limits are tested in one mix.
TEST(MixerTest, ASumBeyondSixteenBitsIsClippedNotWrapped)
{
    sSteadySound loud(32767, 100);
    sSteadySound quiet(-32768, 100);
    const Audio::sSound sounds[] = {loud.sound, quiet.sound};
    Audio::cMixer mixer;
    mixer.SetSounds(sounds, 2);
    for (int i = 0; i < 3; ++i)
    {
        mixer.Play({0, 1.0f, 1.0f});
        mixer.Play({1, 1.0f, -1.0f});
    }
    const std::vector<int16_t> out = MixFrames(mixer, 10);
    // The lower limit is -32767, not -32768, because a level of -1 is multiplied by 32767.
    EXPECT_EQ(out[0], -32767);
    EXPECT_EQ(out[1], 32767);
}

TEST(MixerTest, WhenEveryVoiceIsBusyTheOneThatStartedFirstGivesWay)
{
    // Sound i adds i to the left channel, so the sum tells which voices play.
    std::vector<sSteadySound> steady;
    std::vector<Audio::sSound> sounds;
    for (int16_t i = 0; i <= static_cast<int16_t>(Audio::kVoiceCount); ++i)
    {
        // Steps of 64 stand far above the rounding tolerance of 1. If sound k gave way, the sum
        // would lack k * 64, so a wrong choice of voice is told apart from the right one.
        steady.emplace_back(static_cast<int16_t>(i * 64), 1000);
    }
    for (const sSteadySound& s : steady)
    {
        // SetSounds() takes one contiguous array, so the plain sounds are gathered here; steady
        // has to stay alive because it owns their samples.
        sounds.push_back(s.sound);
    }
    Audio::cMixer mixer;
    mixer.SetSounds(sounds.data(), static_cast<uint32_t>(sounds.size()));
    // Starts at 1 to leave silent sound 0 for the extra request. Sound 1 is therefore the oldest
    // voice when the request for 0 arrives.
    for (uint16_t i = 1; i <= Audio::kVoiceCount; ++i)
    {
        mixer.Play({i, 1.0f, -1.0f});
    }
    EXPECT_EQ(mixer.GetPlayingCount(), Audio::kVoiceCount);
    mixer.Play({0, 1.0f, -1.0f});  // adds nothing, and takes the place of sound 1
    EXPECT_EQ(mixer.GetPlayingCount(), Audio::kVoiceCount);
    int32_t expected = 0;
    for (int32_t i = 2; i <= static_cast<int32_t>(Audio::kVoiceCount); ++i)
    {
        expected += i * 64;
    }
    // The expected sum must fit in 16 bits, both for the cast and to stay clear of clipping. With
    // 31 voices it is 64 * 495 = 31680; with 32 it would be 33728 and no longer fit.
    EXPECT_NEAR(MixFrames(mixer, 1)[0], Scaled(static_cast<int16_t>(expected), 1.0f), 1);
}

TEST(MixerTest, ASoundPlaysForItsLengthAtTheOutputRateAndThenItsVoiceIsFree)
{
    // 441 frames at 44.1 kHz last 10 ms: 480 frames at 48 kHz.
    sSteadySound cd(8000, 441, 44100);
    sSteadySound native(8000, 480);
    const Audio::sSound sounds[] = {cd.sound, native.sound};
    for (uint16_t which = 0; which < 2; ++which)
    {
        SCOPED_TRACE(which);
        Audio::cMixer mixer;
        mixer.SetSounds(sounds, 2);
        mixer.Play({which, 1.0f, -1.0f});
        // 600 frames reach 120 past the sound's end, so the mix also shows the silence after it
        // and the voice is released within this one call.
        const std::vector<int16_t> out = MixFrames(mixer, 600);
        uint32_t heard = 0;
        for (uint32_t i = 0; i < 600; ++i)
        {
            // Counts left samples that are not silent; frames are interleaved in pairs, so frame i
            // starts at 2 * i. The limits below leave one frame of rounding either way.
            heard += out[2 * i] != 0 ? 1u : 0u;
        }
        EXPECT_GE(heard, 479u);
        EXPECT_LE(heard, 481u);
        EXPECT_EQ(out[2 * 100], Scaled(8000, 1.0f)) << "a steady sound stays steady when resampled";
        EXPECT_EQ(mixer.GetPlayingCount(), 0u);
    }
}

TEST(MixerTest, MixingEveryVoiceAllocatesNothing)
{
    sSteadySound steady(1000, 48000);
    Audio::cMixer mixer;
    mixer.SetSounds(&steady.sound, 1);
    std::vector<int16_t> output(4800 * Audio::kOutputChannelCount);
    // Counting begins after the sound, the mixer and the output buffer have been set up, so only
    // Play() and Mix() are measured.
    test::cAllocationCount count;
    // The four requests beyond the voice count cover the path where a busy voice gives way.
    for (uint32_t i = 0; i < Audio::kVoiceCount + 4; ++i)
    {
        mixer.Play({0, 0.5f, 0.0f});
    }
    // Ten mixes of 4800 frames are exactly the sound's 48000, so the voices are followed to their
    // end.
    for (int i = 0; i < 10; ++i)
    {
        mixer.Mix(output.data(), 4800);
    }
    EXPECT_EQ(count.Stop(), 0u);
}

TEST(PlayQueueTest, RequestsFromAnotherThreadArriveInOrderAndAFullQueueRefuses)
{
    Audio::cPlayQueue queue;
    for (uint16_t i = 0; i < Audio::cPlayQueue::kCapacity; ++i)
    {
        ASSERT_TRUE(queue.Push({i, 1.0f, 0.0f}));
    }
    // The refused request must leave the queue as it was: the pops below find just the first
    // kCapacity requests, in order, and then nothing.
    EXPECT_FALSE(queue.Push({999, 1.0f, 0.0f}));
    Audio::sPlayRequest request;
    for (uint16_t i = 0; i < Audio::cPlayQueue::kCapacity; ++i)
    {
        ASSERT_TRUE(queue.Pop(request));
        EXPECT_EQ(request.sound, i);
    }
    EXPECT_FALSE(queue.Pop(request));

    constexpr uint16_t kCount = 20000;
    // One thread pushes while this one pops, with far more requests than the queue is expected to
    // hold at once, so the producer has to wait for room and retry the same request.
    std::thread producer([&queue] {
        for (uint16_t i = 0; i < kCount; ++i)
        {
            while (!queue.Push({i, 0.5f, -0.5f}))
            {
                std::this_thread::yield();
            }
        }
    });
    uint16_t next = 0;
    // Mismatches are gathered and checked after the join. Leaving the test early with the producer
    // still joinable would end the whole program.
    bool isInOrder = true;
    while (next < kCount)
    {
        if (queue.Pop(request))
        {
            isInOrder = isInOrder && request.sound == next && request.gain == 0.5f && request.pan == -0.5f;
            ++next;
        }
    }
    producer.join();
    EXPECT_TRUE(isInOrder);
    EXPECT_FALSE(queue.Pop(request));
}

// A player's 44.1 kHz stereo file is converted to the output's rate when loaded: it plays as the mixer would play
// the file itself, for as long, to within the rounding of the converted samples.
TEST(MixerTest, ASoundConvertedToTheOutputRatePlaysAsTheMixerPlaysItUnconverted)
{
    constexpr uint32_t kFrames = 2000;
    std::vector<int16_t> samples(2 * kFrames);
    for (uint32_t i = 0; i < samples.size(); ++i)
    {
        // The right channel is the left's wave inverted at half its height, so swapped or merged
        // channels would not pass the comparison.
        samples[i] = static_cast<int16_t>(std::lrint(20000.0 * std::sin(i * 0.013) * (i % 2 == 0 ? 1 : -0.5)));
    }
    Audio::sSoundData converted;
    // Allocated with new[] and owned by converted until Release(). The vector keeps the
    // unconverted samples for the other half of the comparison.
    converted.samples = new int16_t[samples.size()];
    std::copy(samples.begin(), samples.end(), converted.samples);
    converted.sound = {converted.samples, kFrames, 2, 44100};
    ASSERT_EQ(Audio::ConvertToOutputRate("cd.wav", converted), Results::Success);
    EXPECT_EQ(converted.sound.sampleRate, Audio::kOutputRate);
    EXPECT_EQ(converted.sound.frameCount, 2177u) << "2000 frames of 44.1 kHz last as long as 2176.9 at 48 kHz";

    // Filled after the conversion, since that changes the sound's rate and length.
    const Audio::sSound sounds[] = {{samples.data(), kFrames, 2, 44100}, converted.sound};
    std::vector<int16_t> played[2];
    for (uint16_t which = 0; which < 2; ++which)
    {
        Audio::cMixer mixer;
        mixer.SetSounds(sounds, 2);
        mixer.Play({which, 1.0f, 0.3f});
        // 2200 frames go past the 2177 of the sound, so the two results are compared in their
        // endings too.
        played[which] = MixFrames(mixer, 2200);
        EXPECT_EQ(mixer.GetPlayingCount(), 0u);
    }
    int worst = 0;
    for (size_t i = 0; i < played[0].size(); ++i)
    {
        worst = std::max(worst, std::abs(played[0][i] - played[1][i]));
    }
    EXPECT_LE(worst, 1);
    // Guards the comparison above, which two silent mixes would also pass.
    EXPECT_NE(played[1][2 * 1000], 0) << "the sound was heard";
    // Frames 0 to 2176 belong to the sound, so 2177 is the first one after it.
    EXPECT_EQ(played[1][2 * 2177], 0) << "and ended where the unconverted one ends";
    converted.Release();
}
