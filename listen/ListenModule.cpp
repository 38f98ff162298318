// The listening module: the audio input and its analysis, loaded only when the player asks for listening, so
// that the program does not load PulseAudio's and FFTW's libraries for it otherwise.

#include "listen/GuitarListener.h"

extern "C" __attribute__((visibility("default"))) GuitarListening* ostrel_new_guitar_listening(
    std::function<void()> onChange)
{
    return new GuitarListener(std::move(onChange));
}

static_assert(std::is_same_v<decltype(&ostrel_new_guitar_listening), NewGuitarListeningFunction>);
