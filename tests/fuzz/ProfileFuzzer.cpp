// Any bytes as a settings file: reading every key the window reads, the row lists, and writing them back must
// neither crash nor trip a sanitizer, and a save must read back as what was written.

#include "profile/ProfileText.h"
#include "profile/RowList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileText profile;
    profile.Parse(text);
    for (const char* key : {"useMidi", "midiInstrument", "midiDevice", "midiVolume", "reverseHints", "pickFlats",
                            "changeChordEvery", "updateHintEvery"})
        profile.ReadInt("tesk", key, 1);
    for (const char* key : {"chordFlavors", "strings", "inversions", "roots", "chordTones"}) {
        const std::string value = profile.ReadString("tesk", key, "0 1 2", 1024);
        if (value.size() > 1023)
            std::abort();
        for (int row : RowsNamed(value, 18)) {
            if (row < 0 || row >= 18)
                std::abort();
        }
        profile.Write("tesk", key, RowListText(RowsNamed(value, 18)));
    }
    // The raw bytes as a row list too.
    for (int row : RowsNamed(text, 12)) {
        if (row < 0 || row >= 12)
            std::abort();
    }
    profile.Write("tesk", "midiVolume", "127");
    ProfileText again;
    again.Parse(profile.Text());
    if (again.ReadInt("tesk", "midiVolume", 0) != 127)
        std::abort();
    return 0;
}
