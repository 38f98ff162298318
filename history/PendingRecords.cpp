/*
 * Carries records from one run to the next as lines of twelve fields. The writer calls KeepPending
 * when it closes with records left, ReadPending once it has the database open, and ForgetPending
 * only after those records are in it. KeepPending and ReadPending must agree on the order and
 * count of fields.
 */
#include "history/PendingRecords.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kFormatLine = "ostrel unwritten records 1";

// The program's own roots are letters and accidentals; anything else would break the line, so it goes.
std::string Plain(const std::string& text)
{
    std::string plain;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up, as in a UTF-8 accidental, are negative:
        // without the cast they would compare below 0x20 and be dropped.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            plain += c;
    }
    return plain;
}

// True only when the whole text is a number that fits the type: "12x" and an empty text both fail.
template <class T> bool Number(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string PendingPath(const std::string& historyPath)
{
    return historyPath + ".unwritten";
}

bool KeepPending(const std::string& historyPath, const std::vector<ChordRecord>& records, std::string& message)
{
    const std::string path = PendingPath(historyPath);
    // Asked before fopen, since append mode creates the file. Later calls add to the same file
    // without a second format line.
    const bool fresh = !std::filesystem::exists(path);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        message = path + ": " + std::strerror(errno);
        return false;
    }
    if (fresh)
        std::fprintf(file, "%s\n", kFormatLine);
    for (const ChordRecord& r : records) {
        std::fprintf(file, "%lld\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%lld\t%s\t%d\t%d\n", static_cast<long long>(r.shownAt),
                     Plain(r.root).c_str(), r.flavor, r.stringSet, r.inversion, r.guessSeconds, r.hintSeconds,
                     static_cast<int>(r.result), static_cast<long long>(r.findMs), Plain(r.previousRoot).c_str(),
                     r.previousFlavor, r.previousInversion);
    }
    // A full disk shows at the flush or the close, not at the print.
    const bool kept = std::fflush(file) == 0 && !std::ferror(file);
    // Saved now because fclose may change errno.
    const int error = errno;
    if (std::fclose(file) != 0 || !kept) {
        message = path + ": " + std::strerror(kept ? errno : error);
        return false;
    }
    return true;
}

std::vector<ChordRecord> ReadPending(const std::string& historyPath)
{
    std::vector<ChordRecord> records;
    std::ifstream file(PendingPath(historyPath));
    std::string line;
    // With no file the first getline fails, so the result is simply empty.
    if (!std::getline(file, line) || line != kFormatLine)
        return records;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        // getline gives no field after a final tab: "a", tab, "b", tab splits into two, and the
        // empty third is added here to keep the count true.
        if (line.ends_with('\t'))
            fields.emplace_back();
        ChordRecord r;
        int result = 0;
        // The result is checked against the enum's range before the cast below. An empty root
        // refuses the line, while an empty previous root is accepted.
        if (fields.size() != 12 || !Number(fields[0], r.shownAt) || fields[1].empty() ||
            !Number(fields[2], r.flavor) || !Number(fields[3], r.stringSet) || !Number(fields[4], r.inversion) ||
            !Number(fields[5], r.guessSeconds) || !Number(fields[6], r.hintSeconds) || !Number(fields[7], result) ||
            result < 0 || result > static_cast<int>(ChordResult::Missed) || !Number(fields[8], r.findMs) ||
            !Number(fields[10], r.previousFlavor) || !Number(fields[11], r.previousInversion))
            continue;
        r.root = fields[1];
        r.result = static_cast<ChordResult>(result);
        r.previousRoot = fields[9];
        records.push_back(r);
    }
    return records;
}

void ForgetPending(const std::string& historyPath)
{
    std::error_code ignored;
    // The error_code form does not throw on a failed removal; an exception would end the writer's
    // thread and the program with it.
    std::filesystem::remove(PendingPath(historyPath), ignored);
}
