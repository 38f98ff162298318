// The listener on recorded strums, which need no synthesizer and no sound server: what each platform hears of the
// same clips.

#include "WavClip.h"
#include "listen/ChordListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr ChordListener::Flags kAll{true, true, true, true};

// Strums as a laptop's built-in microphone takes them (two 250 Hz high-passes, then automatic gain: listen_bench
// --colour laptop) and through guitarix's amplifier (--colour clean, clean-other, crunch), saved with --save and fed
// as the capture feeds them, 50 ms at a time from the chord change. Without the laptop's lows weighed up, its right
// strum was not found and a wrong note was marked on it, and its slip was named as a pitch nobody played.
TEST(HearingTheShape, ThroughALaptopsMicrophoneAndACleanAmp)
{
    const struct {
        const char* clip;
        ChordListener::Notes wanted;
        std::optional<bool> found; // none where the clip holds only what is marked
        std::array<int, 4> misplayed;
    } cases[] = {
        {"laptop-right.wav", {45, 53, 60, 62}, true, {}},
        {"laptop-b3-played-as-c4.wav", {44, 53, 59, 62}, false, {0, 0, 60, 0}},
        {"laptop-noise.wav", {45, 53, 60, 62}, false, {}},
        {"clean-amp-right.wav", {51, 57, 59, 65}, true, {}},
        // The difference of the G and its fifth's octave falls an octave below the G, where the amp's distortion
        // put it.
        {"clean-amp-right-nylon.wav", {58, 63, 67, 71}, true, {}},
        {"clean-amp-eb3-played-as-e3.wav", {51, 57, 59, 65}, false, {52, 0, 0, 0}},
        // The C#5's fundamental stands some 30 times as loud as what sounds at the C5's, which the floor between
        // the peaks lets pass for there; weighed only where the C5's stood out, the C#5 seemed the quieter.
        {"clean-amp-c5-played-as-csharp5.wav", {56, 63, 67, 72}, false, {0, 0, 0, 73}},
        // The amp's tone stack takes the middle 15 dB under the lows: what sounds an octave below the G and the B
        // (the body, a difference tone) stood out against them, yet is far quieter than the strings around it.
        {"clean-amp-right-mids-scooped.wav", {48, 55, 59, 62}, true, {}},
        {"clean-amp-noise.wav", {51, 57, 59, 65}, false, {}},
        // The B4's fundamental lies in the scoop and its fourth partial on the cabinet's peak, 25 times as loud:
        // weighed against the even partials two octaves up, its odd ones seemed too weak for a B4.
        {"clean-amp-right-b4-scooped.wav", {53, 62, 68, 71}, true, {}},
        // Without the amp: every odd partial of the G4 but its 7th lies on another note's, and the G5 played in
        // its place lacks just that one.
        {"g4-played-as-g5.wav", {48, 57, 64, 67}, false, {0, 0, 0, 79}},
        // The amp's sum and difference tones of the other strings sound where the F#4's octave below has its
        // partials, but off that string's tune.
        {"clean-amp-right-fifths-below.wav", {58, 63, 66, 71}, true, {}},
        // The B4's sum and difference tones with the other strings put something at the B3's odd partials, off the
        // tune of the B4's own partials.
        {"clean-amp-b3-played-as-b4.wav", {45, 55, 59, 63}, false, {0, 0, 71, 0}},
        // Through the crunch (listen_bench --colour crunch): every partial of the C5 but its 1st and 7th lies on
        // another note's, and its 7th sinks under the floor; its 1st, which the C5 an octave up lacks, is enough.
        {"crunch-right.wav", {57, 62, 65, 72}, true, {}},
        {"crunch-noise.wav", {57, 62, 65, 72}, false, {}},
        // The crunch's sum and difference tones fill the B3's region: against their median its own partials did
        // not stand out, and the chord's partials passed for a slip of the B3 to a B2.
        {"crunch-right-nylon.wav", {43, 52, 59, 61}, true, {}},
        // The G#4 played as F#4 leaves the crunch's tones of the other strings where the G#4's partials lie, a
        // tenth as loud as the F#4's own: against its semitone neighbours alone they passed for the G#4.
        {"crunch-gsharp4-played-as-fsharp4.wav", {58, 64, 68, 73}, false, {0, 0, 66, 0}},
        // A right strum whose A3 the crunch's tones hide: they sound where an A2 has its odd partials, off the
        // strings' tune, and named an A2 in the A3's place.
        {"crunch-right-tones-an-octave-below.wav", {49, 56, 57, 64}, std::nullopt, {}},
        // A quieter amp whose tone stack scoops the middle (--colour clean-other): the F4's fundamental lies under
        // -70 dBFS, yet only 40 dB under the chord's loudest partial.
        {"clean-amp-other-right-quiet.wav", {55, 61, 65, 71}, true, {}},
    };
    ChordListener listener(48000);
    for (const auto& c : cases) {
        const std::vector<float> signal = WavClip(std::string(OSTREL_CLIPS) + "/" + c.clip);
        ASSERT_FALSE(signal.empty()) << c.clip;
        listener.Listen(c.wanted, kAll);
        for (std::size_t at = 0; at < signal.size(); at += 2400)
            listener.Feed(signal.data() + at, std::min<std::size_t>(2400, signal.size() - at));
        if (c.found) {
            EXPECT_EQ(listener.Found(), *c.found) << c.clip;
        }
        EXPECT_EQ(listener.Now().misplayed, c.misplayed) << c.clip;
    }
}

} // namespace
