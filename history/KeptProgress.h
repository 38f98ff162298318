#pragma once

#include "history/ProgressReport.h"

#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <vector>

// What the Progress window shows of the practice record, gathered.
struct ProgressFigures {
    bool exists = false; // whether there is a file at all
    std::string problem; // why it could not be read; empty when it was
    int records = 0;
    std::vector<ShapeSummary> shapes;
    std::vector<DayFigures> days;
    RunSummary lastRun;
};

// The practice record's report, kept between readings: reading the whole record takes a tenth of a second with
// a hundred thousand chords, so each reading adds only what was written since the one before (by this program or
// another), and reads afresh when the file was replaced (as when a damaged one is moved aside).
class KeptProgress {
public:
    KeptProgress(std::string path, ProgressReport::DayOf dayOf);
    // Waits for a reading ahead.
    ~KeptProgress();
    KeptProgress(const KeptProgress&) = delete;
    KeptProgress& operator=(const KeptProgress&) = delete;

    const std::string& Path() const { return path; }
    // Reads what is new on a thread of its own, so that a later Read has little left to do.
    void ReadAhead();
    // Reads what is new and gathers the figures. From any thread; one reading at a time.
    ProgressFigures Read();

private:
    void TopUp(ProgressFigures& figures); // with mutex held

    const std::string path;
    const ProgressReport::DayOf dayOf;
    std::mutex mutex;
    ProgressReport report;        // guarded by mutex
    std::int64_t lastNumber = 0;  // guarded by mutex: the last record read
    std::int64_t lastShownAt = 0; // guarded by mutex: and when it was shown, to know the file again
    std::future<void> ahead;      // last: ends before the rest goes
};
