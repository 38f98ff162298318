#pragma once

#include "practice/ChordRecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

struct sqlite3;

// $XDG_DATA_HOME/ostrel/history.sqlite, or ~/.local/share/ostrel/history.sqlite without it.
std::string DefaultHistoryPath();

// The practice record: an SQLite database of one row per chord. Opening brings an older file up to this schema;
// each record is written in a transaction of its own, so a crash, a full disk or a kill loses at most the record
// being written. Two programs may write to one file at once (WAL, and a wait while the other writes).
class HistoryDatabase {
public:
    static constexpr int kSchemaVersion = 2;

    // Why a file could not be opened for keeping the record.
    enum class Problem {
        None,
        NotADatabase, // damaged or not SQLite: moved aside (see MovedTo), never deleted; a new file is made
        NewerSchema,  // written by a newer Ostrel: left as it is
        ReadOnly,     // the file or its folder cannot be written
        Locked,       // another program holds a lock longer than the wait
        NotAFile,     // a FIFO, a device or a folder stands where the file belongs: never opened
        Other,
    };

    // Opens or creates the file; nullptr with the problem and one line saying what happened when it cannot keep
    // the record. A damaged file is moved aside and a new one made: that returns a database and sets problem.
    // Another program's lock is waited for a second at most, and not at all once giveUp is set.
    static std::unique_ptr<HistoryDatabase> Open(const std::string& path, Problem& problem, std::string& message,
                                                 const std::atomic<bool>* giveUp = nullptr);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // The file at path, found damaged where records are written: what can be read of it goes into a new file in
    // its place, and the damaged one is moved aside whole (never deleted). The new file, with a line saying what
    // happened; nullptr with the reason when that cannot be done.
    static std::unique_ptr<HistoryDatabase> Rebuild(const std::string& path, std::string& message);

    // Opens an existing file only to read it: nothing is created, moved or migrated. nullptr with the message when
    // there is no such file, it is not a practice history (nor a regular file), or it is from a newer Ostrel.
    static std::unique_ptr<HistoryDatabase> OpenToRead(const std::string& path, std::string& message);

    // One record, in a transaction of its own; false with a message when it could not be written, and why.
    bool Append(const ChordRecord& record, std::string& message);
    // All of them or none, in one transaction.
    bool AppendAll(const std::vector<ChordRecord>& records, std::string& message);
    Problem LastProblem() const { return lastProblem; }
    // Every record in the order they were written; with after, those written after the record of that number.
    // Returns the number of the last record visited (after, when there was none). A reading stopped short by
    // damage or a read error leaves ReadError saying so; a whole one leaves it empty. A stop asked for ends the
    // reading at the next record (the program is ending: nothing may wait for a long record).
    std::int64_t ForEach(const std::function<void(const ChordRecord&)>& visit, std::int64_t after = 0,
                         std::stop_token stop = {}) const;
    const std::string& ReadError() const { return readError; }
    // Checks every page (a read of the whole file: a twentieth of a second at 100,000 records, so only on demand
    // or when something failed); true when the file is whole, with a line saying what was found. The record has
    // no index, so there is nothing to mend short of moving the file aside.
    bool Check(std::string& report) const;
    // When the record of that number was shown; -1 when there is none.
    std::int64_t ShownAt(std::int64_t number) const;
    int Count() const;

    // Where a damaged file was moved to, when Open did that.
    const std::string& MovedTo() const { return movedTo; }

private:
    explicit HistoryDatabase(sqlite3* db);
    bool Migrate(Problem& problem, std::string& message);

    sqlite3* db = nullptr;
    std::string movedTo;
    Problem lastProblem = Problem::None;
    mutable std::string readError;
};
