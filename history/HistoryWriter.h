#pragma once

#include "practice/ChordRecord.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Keeps records on a thread of its own, so a run never waits for the disk. The file is opened there too. What
// goes wrong (a file that cannot be kept, a record that cannot be written) is said once through onProblem, on
// the writer's thread; the run goes on without the record.
class HistoryWriter {
public:
    HistoryWriter(std::string path, std::function<void(const std::string&)> onProblem);
    // Writes what is waiting, then closes the file.
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void Append(ChordRecord record);

private:
    void Run(const std::string& path);

    std::function<void(const std::string&)> onProblem;
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<ChordRecord> queue; // guarded by mutex
    bool closing = false;          // guarded by mutex
    std::thread thread;            // last: started once the rest is ready
};
