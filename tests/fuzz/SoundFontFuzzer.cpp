// Any bytes as a soundfont file: cutting its preset tables down must neither crash nor trip a sanitizer, the view
// must read back whole, and the view of the view must be the same bytes (what a preset needs is all there).

#include "midi/SoundFontView.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string TempFile(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/ostrel-fuzz-" + std::to_string(getpid()) + "-" + name;
}

void Write(const std::string& path, const void* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// The whole view, read in uneven pieces; empty when it cannot be opened.
std::vector<unsigned char> ReadView(const std::string& path, const std::set<PresetId>& presets)
{
    std::string error;
    std::optional<SoundFontView> view = SoundFontView::Open(path, presets, error);
    if (!view) {
        if (error.empty())
            std::abort();
        return {};
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(view->Size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 7 + at % 61);
        if (!view->Read(bytes.data() + at, static_cast<std::int64_t>(n)))
            std::abort();
        at += n;
    }
    unsigned char past;
    if (view->Read(&past, 1) || !view->Seek(-1, SEEK_END) || view->Tell() != view->Size() - 1 || !view->Read(&past, 1) ||
        past != bytes.back())
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = TempFile("font.sf2"), viewFile = TempFile("view.sf2");
    // The first byte picks the presets: which programs of bank 0, and the first drum kit or not.
    std::set<PresetId> presets;
    const unsigned pick = size > 0 ? data[0] : 0;
    for (int program = 0; program < 128; ++program) {
        if ((program & 7) == (pick & 7) || (pick & 8) != 0)
            presets.insert({0, program});
    }
    if (pick & 16)
        presets.insert({128, 0});

    Write(file, data, size);
    const std::vector<unsigned char> view = ReadView(file, presets);
    if (!view.empty()) {
        Write(viewFile, view.data(), view.size());
        if (ReadView(viewFile, presets) != view)
            std::abort();
    }
    return 0;
}
