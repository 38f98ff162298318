// Writes a practice record of known chords (every string set, every result, changes of a progression) to the path
// given: for comparing what ostrel-history prints of one record on two platforms.

#include "history/HistoryDatabase.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    static const char* const kRoots[] = {"C", "Eb", "F#", "Bb", "G"};
    std::vector<ChordRecord> records;
    for (int i = 0; i < 60; ++i) {
        ChordRecord record;
        record.shownAt = 1'767'000'000'000 + static_cast<std::int64_t>(i) * 9'000'000;
        record.root = kRoots[i % 5];
        record.flavor = i % 18;
        record.stringSet = i % 7;
        record.inversion = i % 4;
        record.guessSeconds = 1 + i % 5;
        record.hintSeconds = 1;
        record.result = static_cast<ChordResult>(i % 5);
        record.findMs = record.result == ChordResult::Found ? 400 + i * 37 : -1;
        if (i % 3 == 0) {
            record.previousRoot = kRoots[(i + 1) % 5];
            record.previousFlavor = (i + 1) % 18;
            record.previousInversion = (i + 2) % 4;
        }
        records.push_back(record);
    }
    HistoryDatabase::Problem problem{};
    std::string message;
    const auto database = HistoryDatabase::Open(argv[1], problem, message);
    if (!database || !database->AppendAll(records, message)) {
        std::fprintf(stderr, "make-record: %s\n", message.c_str());
        return 1;
    }
    return 0;
}
