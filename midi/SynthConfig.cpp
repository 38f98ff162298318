#include "midi/SynthConfig.h"

#include "modules/ModuleLoader.h"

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
    return ModuleBesideProgram("ostrel-sound.so");
}
