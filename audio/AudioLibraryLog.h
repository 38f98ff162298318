#pragma once

#include <string>

// ALSA and JACK print their complaints to the terminal by default. Routes them here instead, once per process, so
// a failed open can give one line of reason. Also keeps JACK from starting a server of its own.
void RouteAudioLibraryLogs();

// Remembers a library's complaint as the last error.
void NoteAudioLibraryError(const char* message);

// The last error the libraries reported since the previous call, or an empty text.
std::string TakeAudioLibraryError();
