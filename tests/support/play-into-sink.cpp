// Plays a guitar's sound into the sound server's default sink, for the real-window tests that listen through its
// monitor: a rendered strum of MIDI notes, or a plucked string of a known pitch.
// Usage: play-into-sink strum MIDI_NOTE...  |  play-into-sink pluck HERTZ

#include "PluckedNote.h"
#include "RenderedStrum.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<float> sound;
    if (argc == 6 && std::strcmp(argv[1], "strum") == 0) {
        ChordListener::Notes notes{};
        for (int i = 0; i < 4; ++i)
            notes[static_cast<std::size_t>(i)] = std::atoi(argv[i + 2]);
        sound = RenderedStrum(notes);
    } else if (argc == 3 && std::strcmp(argv[1], "pluck") == 0) {
        PluckedNote note;
        note.hertz = std::atof(argv[2]);
        note.seconds = 2.0;
        sound = note.Render();
    } else {
        std::fprintf(stderr, "usage: %s strum NOTE NOTE NOTE NOTE | pluck HERTZ\n", argv[0]);
        return 2;
    }
    if (sound.empty()) {
        std::fprintf(stderr, "play-into-sink: no General MIDI soundfont\n");
        return 1;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 1};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Ostrel test", PA_STREAM_PLAYBACK, nullptr, "guitar", &spec, nullptr, nullptr, &error);
    if (!stream || pa_simple_write(stream, sound.data(), sound.size() * sizeof(float), &error) < 0 ||
        pa_simple_drain(stream, &error) < 0) {
        std::fprintf(stderr, "play-into-sink: %s\n", pa_strerror(error));
        if (stream)
            pa_simple_free(stream);
        return 1;
    }
    pa_simple_free(stream);
    return 0;
}
