// The audio module on Windows: the system's MIDI ports and the foot switch through RtMidi's Windows API. Windows has
// a General MIDI synthesizer of its own, so no built-in one; the guitar's input is not in this build yet.

#include "app/module/AudioModule.h"

namespace {

bool NoBuiltInSynth(const SynthConfig&, AudioSource&, SynthParts&, std::string& reason)
{
    reason = "Windows plays through its own General MIDI synthesizer";
    return false;
}

GuitarListening* NoGuitarInput(std::function<void()>, const std::string&)
{
    return nullptr;
}

bool NoAudioInputs(AudioInputList&, std::string& reason, const std::atomic<bool>*)
{
    reason = "listening to the guitar is not in this build for Windows yet";
    return false;
}

constexpr AudioModuleEntries kEntries{NoBuiltInSynth, ListRtMidiPorts,    NoGuitarInput,
                                      NoAudioInputs,  ListMidiInputPorts, OpenFootSwitch};

} // namespace

extern "C" __declspec(dllexport) const AudioModuleEntries* ostrel_audio_module()
{
    return &kEntries;
}

static_assert(std::is_same_v<decltype(&ostrel_audio_module), AudioModuleEntry>);
