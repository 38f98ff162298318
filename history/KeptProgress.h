#pragma once

#include "history/ProgressReport.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// What the Progress window shows of the practice record, gathered.
struct ProgressFigures {
    bool exists = false; // whether there is a file at all
    std::string problem; // why it could not be read, or read only in part; empty when it was read whole
    int records = 0;
    std::vector<ShapeSummary> shapes;
    std::vector<RootSummary> roots;
    std::vector<ChangeSummary> changes; // of progressions, each practised
    std::vector<DayFigures> days;
    RunSummary lastRun;
};

// The practice record's report, kept between readings: reading the whole record takes a tenth of a second with
// a hundred thousand chords, so each reading adds only what was written since the one before (by this program or
// another), and reads afresh when the file was replaced (as when a damaged one is moved aside). Readings run on a
// thread of its own, one at a time, in the order asked.
class KeptProgress {
public:
    using Done = std::function<void(ProgressFigures)>;

    KeptProgress(std::string path, ProgressReport::DayOf dayOf);
    // Stops the reading under way at its next record and drops those asked for (their figures would be partial),
    // then joins its thread: the exit never waits for a long record.
    ~KeptProgress();
    KeptProgress(const KeptProgress&) = delete;
    KeptProgress& operator=(const KeptProgress&) = delete;

    const std::string& Path() const { return path; }
    // Reads what is new, so that a later reading has little left to do.
    void ReadAhead();
    // Reads what is new and hands the figures to done, on the reading thread.
    void Read(Done done);
    // The same, on the caller's thread.
    ProgressFigures ReadNow();

private:
    void Run();
    void TopUp(ProgressFigures& figures); // with mutex held

    const std::string path;
    const ProgressReport::DayOf dayOf;
    std::mutex mutex;
    ProgressReport report;        // guarded by mutex
    std::int64_t lastNumber = 0;  // guarded by mutex: the last record read
    std::int64_t lastShownAt = 0; // guarded by mutex: and when it was shown, to know the file again
    std::mutex queueMutex;
    std::condition_variable queued;
    std::deque<Done> asked; // guarded by queueMutex; an empty one reads ahead
    bool closing = false;   // guarded by queueMutex
    std::stop_source stopping;
    std::thread thread;     // last: started once the rest is ready
};
