#pragma once

#include "midi/SynthEngine.h"

#include <string>

// The sound module's entry; nullptr with the reason when the module cannot be loaded. The module stays loaded
// for the life of the process: its threads and the libraries under it are not made to be unloaded.
OpenSynthFunction LoadSoundModule(const std::string& path, std::string& reason);
