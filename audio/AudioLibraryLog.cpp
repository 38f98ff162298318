#include "audio/AudioLibraryLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#if __has_include(<alsa/asoundlib.h>)
#include <alsa/asoundlib.h>
#define OSTREL_HAVE_ALSA 1
#endif
#if __has_include(<jack/jack.h>)
#include <jack/jack.h>
#define OSTREL_HAVE_JACK 1
#endif

namespace {

std::mutex errorMutex;
std::string lastError;

#ifdef OSTREL_HAVE_ALSA
void OnAlsaError(const char*, int, const char*, int, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    NoteAudioLibraryError(text);
}
#endif

#ifdef OSTREL_HAVE_JACK
void OnJackError(const char* message)
{
    NoteAudioLibraryError(message);
}
void OnJackInfo(const char*)
{
}
#endif

#ifndef _WIN32
// FluidSynth's JACK driver would otherwise start a server and stall for seconds before failing. Set before main:
// setenv on the synthesizer's thread raced every getenv of the others (the sound server's client reads several).
[[maybe_unused]] const bool noJackServerStarted = setenv("JACK_NO_START_SERVER", "1", 0) == 0;
#endif

} // namespace

void RouteAudioLibraryLogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef OSTREL_HAVE_ALSA
        snd_lib_error_set_handler(OnAlsaError);
#endif
#ifdef OSTREL_HAVE_JACK
        jack_set_error_function(OnJackError);
        jack_set_info_function(OnJackInfo);
#endif
    });
}

void NoteAudioLibraryError(const char* message)
{
    const std::lock_guard lock(errorMutex);
    // The message must not be null, as the string is built from it.
    lastError = message;
    while (!lastError.empty() && (lastError.back() == '\n' || lastError.back() == ' '))
        lastError.pop_back();
}

std::string TakeAudioLibraryError()
{
    const std::lock_guard lock(errorMutex);
    std::string error;
    // Swapping empties the store, so each error is handed out once.
    error.swap(lastError);
    return error;
}
