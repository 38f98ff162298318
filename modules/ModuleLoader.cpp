#include "modules/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>

std::string ModuleBesideProgram(const char* fileName)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / OSTREL_MODULES_FROM_BIN / fileName).lexically_normal().string();
}

void* LoadModuleEntry(const std::string& path, const char* entry, std::string& reason)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        reason = "the module could not be loaded: " + std::string(error ? error : path);
        return nullptr;
    }
    void* found = dlsym(module, entry);
    if (!found)
        reason = "the module " + path + " has no entry " + entry;
    return found;
}
