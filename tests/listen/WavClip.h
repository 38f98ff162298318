/*
 * Walks the chunks of a WAV file, notes from the format chunk whether it is 16-bit mono PCM, and
 * turns the data chunk into floats from -1 up to just under 1.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A recorded clip: 16-bit PCM mono WAV, as listen_bench --save writes it. Empty when the file is missing or not
// of that kind.
inline std::vector<float> WavClip(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Little-endian, lowest byte first: 0x10 then 0x27 gives 0x2710, or 10000.
    const auto word = [&](int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(file.get())) << (8 * i);
        return value;
    };
    char tag[5] = {};
    if (!file.read(tag, 4) || std::string(tag) != "RIFF")
        return {};
    word(4);
    if (!file.read(tag, 4) || std::string(tag) != "WAVE")
        return {};
    // Stays false until a format chunk says otherwise, so a data chunk met earlier is skipped.
    bool pcm16Mono = false;
    while (file.read(tag, 4)) {
        const std::uint32_t size = word(4);
        if (std::string(tag) == "fmt ") {
            const std::uint32_t format = word(2), channels = word(2);
            word(4);
            word(4);
            word(2);
            pcm16Mono = format == 1 && channels == 1 && word(2) == 16;
            file.ignore(size - 16);
        } else if (std::string(tag) == "data" && pcm16Mono) {
            std::vector<float> samples(size / 2);
            for (float& sample : samples)
                sample = static_cast<float>(static_cast<std::int16_t>(word(2))) / 32768.0f;
            // A data chunk shorter than its stated size has failed the stream by now, and gives an
            // empty clip, not a partly filled one.
            return file ? samples : std::vector<float>{};
        } else {
            file.ignore(size);
        }
    }
    return {};
}
