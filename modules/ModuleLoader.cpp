#include "modules/ModuleLoader.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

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

void RunAtLowPriority(const std::function<void()>& work)
{
    // A thread of its own, because a thread's priority cannot be raised back: whatever it starts (an audio
    // thread, say) would inherit the low one.
    std::thread([&work] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        work();
    }).join();
}
