#pragma once

#include "listen/AudioInputs.h"
#include "listen/GuitarListening.h"
#include "midi/FootSwitch.h"
#include "midi/SynthEngine.h"
#include "midi/SystemPorts.h"

#include <functional>

// What the audio module holds: the parts of the program that pull in the sound libraries (FluidSynth, RtMidi,
// PulseAudio, FFTW and some forty libraries under them). Linked into the program, they add a third to its
// start-up (docs/benchmarks.md); in a module, they load when first used, off the window's thread.
struct AudioModuleEntries {
    SynthOpener openSynth;
    PortsLister listPorts;
    GuitarListening* (*newGuitarListening)(std::function<void()> onChange, const std::string& source);
    bool (*listAudioInputs)(AudioInputList& list, std::string& reason, const std::atomic<bool>* giveUp);
    std::vector<std::string> (*listMidiInputs)();
    std::unique_ptr<FootSwitch> (*openFootSwitch)(const std::string& port, FootSwitch::OnPedal onPedal,
                                                  std::string& reason);
};

// The module's one entry. The module is built with the program, by the same compiler, from the same headers.
using AudioModuleEntry = const AudioModuleEntries* (*)();
inline constexpr const char* kAudioModuleEntry = "ostrel_audio_module";
