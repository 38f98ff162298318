// Strums notes on the built-in synthesizer's jazz guitar into the sound server's default sink, as a guitar sounds
// into a microphone: for trying Listen to Guitar by hand with the sink's monitor as the input, and for the
// listening screenshot (docs/listening-screenshot).
// Usage: strum MIDI_NOTE...   (low to high, 25 ms apart)

#include "midi/FluidSynthEngine.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MIDI_NOTE...\n", argv[0]);
        return 2;
    }
    std::string reason;
    SynthConfig config;
    const std::unique_ptr<FluidSynthEngine> engine = FluidSynthEngine::Create(config, reason);
    if (!engine) {
        std::fprintf(stderr, "strum: %s\n", reason.c_str());
        return 1;
    }
    engine->Handle(0xC0u | 26u << 8); // Electric Guitar (jazz)
    std::vector<float> out;
    const auto render = [&](double seconds) {
        const auto frames = static_cast<std::size_t>(seconds * config.sampleRate);
        std::vector<float> left(frames), right(frames);
        engine->Render(static_cast<int>(frames), left.data(), right.data(), 1);
        for (std::size_t i = 0; i < frames; ++i)
            out.push_back(0.5f * (left[i] + right[i]));
    };
    for (int i = 1; i < argc; ++i) {
        engine->Handle(0x90u | static_cast<unsigned>(std::atoi(argv[i]) & 0x7F) << 8 | 100u << 16);
        render(0.025);
    }
    render(1.5);

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(config.sampleRate), 1};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Ostrel strum", PA_STREAM_PLAYBACK, nullptr, "strum", &spec, nullptr, nullptr, &error);
    if (!stream || pa_simple_write(stream, out.data(), out.size() * sizeof(float), &error) < 0 ||
        pa_simple_drain(stream, &error) < 0) {
        std::fprintf(stderr, "strum: %s\n", pa_strerror(error));
        if (stream)
            pa_simple_free(stream);
        return 1;
    }
    pa_simple_free(stream);
    return 0;
}
