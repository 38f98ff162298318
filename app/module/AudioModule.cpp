// The audio module: see AudioModule.h.

#include "app/module/AudioModule.h"

#include "listen/GuitarListener.h"

namespace {

GuitarListening* NewGuitarListener(std::function<void()> onChange, const std::string& source)
{
    return new GuitarListener(std::move(onChange), source);
}

// Filled by position, so the order must match the fields of AudioModuleEntries.
constexpr AudioModuleEntries kEntries{OpenFluidSynth,  ListRtMidiPorts,    NewGuitarListener,
                                      ListAudioInputs, ListMidiInputPorts, OpenFootSwitch};

} // namespace

// C linkage keeps the name unmangled, so that the lookup by kAudioModuleEntry finds it.
extern "C" __attribute__((visibility("default"))) const AudioModuleEntries* ostrel_audio_module()
{
    return &kEntries;
}

// The loader casts the symbol without a check; a changed signature fails here instead.
static_assert(std::is_same_v<decltype(&ostrel_audio_module), AudioModuleEntry>);
