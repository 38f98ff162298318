#include "midi/SynthConfig.h"

#include <algorithm>
#include <filesystem>

namespace {

// Debian puts .sf2 files in sounds/sf2 and .sf3 files in sounds/sf3; other systems use soundfonts/.
constexpr const char* kFolders[] = {"/usr/share/sounds/sf2/", "/usr/share/sounds/sf3/", "/usr/share/soundfonts/"};

// The folder's files whose names start with the prefix and end in .sf2 or .sf3, in name order.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name.rfind(prefix, 0) == 0 && (extension == ".sf2" || extension == ".sf3"))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::vector<std::string> SynthConfig::StandardSoundFontPlaces()
{
    std::vector<std::string> places;
    // The desktop's own choice first (default-GM is the system's alternative), then the General MIDI sets of the
    // usual packages, best first.
    for (const char* name : {"default-GM", "FluidR3_GM"}) {
        for (const char* folder : kFolders) {
            for (const char* extension : {".sf2", ".sf3"})
                places.push_back(std::string(folder) + name + extension);
        }
    }
    for (const char* folder : kFolders) {
        for (std::string& path : FilesStartingWith(folder, "MuseScore_General"))
            places.push_back(std::move(path));
    }
    for (const char* folder : kFolders) {
        for (const char* extension : {".sf2", ".sf3"})
            places.push_back(std::string(folder) + "TimGM6mb" + extension);
    }
    return places;
}
