#include "midi/SynthConfig.h"

#include <filesystem>

std::vector<std::string> SynthConfig::StandardSoundFontPlaces()
{
    std::vector<std::string> places;
    for (const char* folder : {"/usr/share/sounds/sf2/", "/usr/share/soundfonts/"}) {
        for (const char* name : {"default-GM", "FluidR3_GM", "TimGM6mb"}) {
            for (const char* extension : {".sf2", ".sf3"})
                places.push_back(std::string(folder) + name + extension);
        }
    }
    return places;
}

std::string SynthConfig::StandardSoundModulePath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path() / OSTREL_SOUND_MODULE_FROM_BIN).lexically_normal().string();
}
