#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A bank and program of a soundfont.
struct PresetId {
    int bank = 0;
    int program = 0;
    auto operator<=>(const PresetId&) const = default;
};

// The presets FluidSynth looks for, in its order, when a channel whose bank is `bank` changes to `program`: the
// preset itself, then its stand-ins (the same program in bank 0, then bank 0's first; the first drum kit).
std::vector<PresetId> PresetsTried(bool drumChannel, int bank, int program);

// A soundfont file read as if it had only some of its presets: the same bytes, with the preset and instrument
// tables cut down to those presets and the instruments they use. The samples and their headers stay as they
// are, so a preset of the view plays exactly as it does from the whole file.
//
// FluidSynth holds about 2 KB for every zone of every preset it loads, whichever it plays: 10 MB for the
// 189 presets of FluidR3, where a practice run plays one.
class SoundFontView {
public:
    // The file's chunk layout and its preset tables; nullopt with the reason when they make no sense.
    static std::optional<SoundFontView> Open(const std::string& path, const std::set<PresetId>& presets,
                                             std::string& error);

    // What the caller's file reads see, fread and fseek style: a short read is a failure.
    bool Read(void* buffer, std::int64_t count);
    bool Seek(std::int64_t offset, int origin);
    std::int64_t Tell() const { return position; }
    std::int64_t Size() const;

    // A name that carries the view: the path and the presets. Decode gives false for a plain path.
    static std::string EncodeName(const std::string& path, const std::set<PresetId>& presets);
    static bool DecodeName(const std::string& name, std::string& path, std::set<PresetId>& presets);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    SoundFontView() = default;
    bool ReadFile(std::int64_t at, void* buffer, std::int64_t count);

    std::unique_ptr<std::FILE, FileCloser> file;
    std::int64_t fileSize = 0;
    // Where the file's preset tables sit; the view's own take their place.
    std::int64_t tablesStart = 0;
    std::int64_t tablesEnd = 0;
    std::vector<unsigned char> tables;
    unsigned char riffHeader[12] = {};
    std::int64_t position = 0;
};
