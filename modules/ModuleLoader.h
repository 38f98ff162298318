#pragma once

#include <functional>
#include <string>

// The program's own modules: parts with heavy libraries behind them (the synthesizer, the listening) that are
// loaded only when used, so the window never waits for those libraries.

// The module file's place beside the program, as installed: lib/ostrel/modules/NAME next to bin/. The build folder
// has the same layout.
std::string ModuleBesideProgram(const char* fileName);

// The module's entry of that name; nullptr with the reason when it cannot be loaded. A module stays loaded for the
// life of the process: the threads and libraries under it are not made to be unloaded.
void* LoadModuleEntry(const std::string& path, const char* entry, std::string& reason);

// The same, as the function type the module's header gives its entry.
template <typename Function>
Function LoadModuleFunction(const std::string& path, const char* entry, std::string& reason)
{
    return reinterpret_cast<Function>(LoadModuleEntry(path, entry, reason));
}

// Runs the work on a thread of the lowest CPU priority and waits for it: a module's loading and setting up must
// not take the cores from the window and the display server while the window comes up.
void RunAtLowPriority(const std::function<void()>& work);
