#pragma once

#include "listen/ChordListener.h"
#include "midi/FluidSynthEngine.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

// The notes (MIDI numbers, -1 for none) strummed low to high on the built-in synthesizer's jazz guitar (or another
// General MIDI program), 25 ms apart, with 0.3 s before and 1.2 s after, optionally in white noise; mono at 48 kHz.
// Empty without a soundfont. Each strum on a synthesizer of its own: one used before would sound it as the strums
// before left it (its reverb's modulation runs on).
inline std::vector<float> RenderedStrum(const ChordListener::Notes& notes, double noiseRms = 0, unsigned program = 26)
{
    std::string reason;
    SynthConfig config;
    config.sampleRate = 48000;
    const std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    if (!engine)
        return {};
    engine->Handle(0xC0u | program << 8);
    std::vector<float> out;
    const auto render = [&](double seconds) {
        const auto frames = static_cast<std::size_t>(seconds * 48000);
        std::vector<float> left(frames), right(frames);
        engine->Render(static_cast<int>(frames), left.data(), right.data(), 1);
        for (std::size_t i = 0; i < frames; ++i)
            out.push_back(0.5f * (left[i] + right[i]));
    };
    render(0.3);
    for (int note : notes) {
        if (note < 0)
            continue;
        engine->Handle(0x90u | static_cast<unsigned>(note) << 8 | 100u << 16);
        render(0.025);
    }
    render(1.2);
    if (noiseRms > 0) {
        std::mt19937 random(7);
        std::normal_distribution<float> noise(0.0f, static_cast<float>(noiseRms));
        for (float& sample : out)
            sample += noise(random);
    }
    return out;
}
