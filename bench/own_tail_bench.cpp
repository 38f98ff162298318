// Listening beside the speakers: the built-in synthesizer plays a practice run into the sink whose monitor the
// microphone records (the server of PULSE_SERVER: bench/own-tail-bench starts a private one per instrument, with a
// microphone source over the sink's monitor), with nothing strummed. Every chord's whole
// chord sounds four ticks before the next chord, whose guess time is listened to: nothing may be heard or found.
// The run is the window's, in real time: C as the root, maj7 and dom7 on every bass string and inversion, so the
// same notes come again and again; the root alone ticked, so a chord takes six seconds.
// With --click BPM, the run in time at that tempo, eight beats a chord, the guess time two of them, with the
// metronome's click on every beat: the click, too, may never be heard as a note.
// Usage: own_tail_bench PROGRAM [CHANGES] [--click BPM]   (General MIDI program 0-127; default 100 chord changes)

#include "listen/GuitarListener.h"
#include "midi/CMidiNotePlayer.h"
#include "midi/SystemMidiOut.h"
#include "practice/PracticeSession.h"
#include "practice/RandomSource.h"
#include "theory/Voicing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: own_tail_bench PROGRAM [CHANGES] [--click BPM]\n");
        return 2;
    }
    const int program = std::atoi(argv[1]);
    const int changes = argc > 2 && argv[2][0] != '-' ? std::atoi(argv[2]) : 100;
    int clickBpm = 0;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--click")
            clickBpm = std::atoi(argv[i + 1]);
    }
    SystemMidiOut devices;
    CMidiNotePlayer player(devices);
    if (!player.OpenDevice(0) || !player.SetInstrument(program)) {
        std::fprintf(stderr, "the built-in synthesizer did not open\n");
        return 1;
    }
    GuitarListener listener(nullptr);
    listener.Connect();
    for (int i = 0; i < 100 && listener.GetAvailability() == GuitarListening::Availability::Unknown; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (listener.GetAvailability() != GuitarListening::Availability::Available) {
        std::fprintf(stderr, "no microphone: %s\n", listener.Reason().c_str());
        return 1;
    }
    RandomSource random;
    random.Seed(static_cast<unsigned>(program) + 1);
    PracticeSession session(
        [clickBpm] {
            PracticeChoices choices;
            choices.strings = {0, 1, 2};
            choices.roots = {0};
            choices.flavors = {0, 1};
            choices.inversions = {0, 1, 2, 3};
            choices.tones = {true, false, false, false};
            if (clickBpm > 0) {
                choices.chordSeconds = 2;
                choices.beatsPerChord = 8;
            }
            return choices;
        },
        random);
    // In time: the beats on the steady clock's grid, each with its click; the player's notes still in seconds.
    const auto beat = std::chrono::nanoseconds(clickBpm > 0 ? static_cast<std::int64_t>(60e9 / clickBpm) : 0);
    std::int64_t beats = 0;

    int listened = 0, heard = 0, found = 0, marked = 0;
    float loudest = 0;
    const auto listen = [&] {
        ChordListener::Notes notes{};
        for (int position = 0; position < 4; ++position) {
            const VoicingNote& note = session.Voicer().NoteAt(position);
            notes[static_cast<std::size_t>(position)] = PitchAt(note.string, note.fret);
        }
        listener.Listen(notes, {true, true, true, true});
    };
    // What the guess time heard, once it is over.
    const auto tally = [&] {
        const ChordListener::Hearing now = listener.Now();
        ++listened;
        for (bool note : now.heard)
            heard += note;
        found += now.found;
        for (int pitch : now.misplayed)
            marked += pitch != 0;
    };
    session.Start();
    listen();
    bool guessing = true;
    auto next = std::chrono::steady_clock::now();
    const auto start = next;
    auto nextSecond = next;
    while (session.ChordsPracticed() < changes) {
        PracticeTick tick;
        if (clickBpm > 0) {
            const auto at = start + ++beats * beat;
            while (std::chrono::steady_clock::now() + std::chrono::milliseconds(50) < at) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (guessing)
                    loudest = std::max(loudest, listener.Level());
            }
            std::this_thread::sleep_until(at);
            const bool accent = beats % 8 == 0;
            player.SendShortMessage(0x99, accent ? 76 : 77, accent ? 100 : 75);
            tick = session.Step();
            while (std::chrono::steady_clock::now() >= nextSecond + std::chrono::seconds(1)) {
                nextSecond += std::chrono::seconds(1);
                player.Tick();
            }
        } else {
            for (int i = 0; i < 20; ++i) { // the level, while the guess time records
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (guessing)
                    loudest = std::max(loudest, listener.Level());
            }
            next += std::chrono::seconds(1);
            std::this_thread::sleep_until(next);
            tick = session.Tick();
        }
        if (tick.event == PracticeEvent::Reveal && guessing) {
            tally();
            listener.Stop();
            guessing = false;
        } else if (tick.event == PracticeEvent::NewChord) {
            listen();
            player.SilenceAll();
            guessing = true;
        }
        for (const VoicingNote& note : tick.notes)
            player.PlayNote(note.fret, note.string, 127, CMidiNotePlayer::kNoteTicks);
        if (clickBpm == 0)
            player.Tick();
    }
    std::printf("program %3d%s: %d guess times after the program's own chord: %d notes heard, %d found, %d marked; "
                "loudest at the microphone %.1f dBFS\n",
                program, clickBpm > 0 ? (", click at " + std::to_string(clickBpm) + " BPM").c_str() : "",
                listened - 1, heard, found, marked, 20 * std::log10(std::max(loudest, 1e-6f)));
    return heard == 0 && found == 0 && marked == 0 ? 0 : 1;
}
