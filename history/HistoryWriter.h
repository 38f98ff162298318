#pragma once

#include "practice/ChordRecord.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Keeps records on a thread of its own, so a run never waits for the disk. The file is opened there too. A record
// that cannot be written now (another program holds the file's lock, the disk is full, the file cannot be opened)
// waits in memory and is tried again, oldest first, until it is written; the trouble is said once through
// onProblem, on the writer's thread, each time it begins. Closing tries once more without waiting for another
// program's lock: what still cannot be written then is kept beside the record (PendingRecords) and written first by
// the next writer, and standard error says so.
class HistoryWriter {
public:
    HistoryWriter(std::string path, std::function<void(const std::string&)> onProblem);
    // Writes what is waiting, then closes the file.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void Append(ChordRecord record);

    // The first wait before trying again, doubled after each failure up to the last.
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 16000;

private:
    void Run(const std::string& path);

    std::function<void(const std::string&)> onProblem;
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<ChordRecord> queue; // guarded by mutex
    std::atomic<bool> givingUp{false};
    bool closing = false;          // guarded by mutex
    std::thread thread;            // last: started once the rest is ready
};
