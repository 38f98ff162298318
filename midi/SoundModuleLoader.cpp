/*
 * Turns a module's path into its callable entry, or into nullptr with a reason.
 */
#include "midi/SoundModuleLoader.h"

#include <dlfcn.h>

OpenSynthFunction LoadSoundModule(const std::string& path, std::string& reason)
{
    // RTLD_NOW resolves the module's functions here, so an unresolved one fails the load instead
    // of a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        reason = "the sound module could not be loaded: " + std::string(error ? error : path);
        return nullptr;
    }
    void* entry = dlsym(module, kOpenSynthSymbol);
    if (!entry) {
        reason = "the sound module " + path + " has no entry";
        return nullptr;
    }
    return reinterpret_cast<OpenSynthFunction>(entry);
}
