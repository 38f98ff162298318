#include "history/HistoryWriter.h"

#include "history/HistoryDatabase.h"
#include "history/PendingRecords.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

HistoryWriter::HistoryWriter(std::string path, std::function<void(const std::string&)> problem)
    : onProblem(std::move(problem))
{
    thread = std::thread(&HistoryWriter::Run, this, std::move(path));
}

HistoryWriter::~HistoryWriter()
{
    givingUp = true; // a wait for another program's lock ends now
    {
        const std::lock_guard lock(mutex);
        closing = true;
    }
    waiting.notify_one();
    thread.join();
}

void HistoryWriter::Append(ChordRecord record)
{
    {
        const std::lock_guard lock(mutex);
        queue.push_back(std::move(record));
    }
    waiting.notify_one();
}

void HistoryWriter::Run(const std::string& path)
{
    std::unique_ptr<HistoryDatabase> history;
    bool inTrouble = false; // said, and not over yet
    int retryMs = kFirstRetryMs;
    std::string message;
    const auto trouble = [&](const std::string& what) {
        if (!inTrouble && onProblem)
            onProblem(what);
        inTrouble = true;
    };
    bool opened = false; // once: a damaged file moved aside is said even though the record goes on
    const auto open = [&] {
        HistoryDatabase::Problem problem = HistoryDatabase::Problem::None;
        history = HistoryDatabase::Open(path, problem, message, &givingUp);
        if (history && !message.empty() && !opened && onProblem)
            onProblem(message); // a damaged file moved aside and a new one begun: the record goes on
        if (!history)
            trouble(message + "; the records wait and are written once it can be");
        opened = opened || history;
        // What an earlier run could not write, before anything of this one.
        if (history) {
            const std::vector<ChordRecord> pending = ReadPending(path);
            std::string why;
            if (!pending.empty() && history->AppendAll(pending, why))
                ForgetPending(path);
        }
    };
    open(); // now, so a file that cannot be kept is said when the item is ticked
    std::unique_lock lock(mutex);
    while (true) {
        // In trouble, the next try comes after a wait, or sooner with a new record or the close.
        if (inTrouble && !closing) {
            waiting.wait_for(lock, std::chrono::milliseconds(retryMs));
            retryMs = std::min(2 * retryMs, kLastRetryMs);
        }
        waiting.wait(lock, [this] { return closing || !queue.empty(); });
        if (queue.empty())
            return; // closing, all written
        const bool last = closing;
        lock.unlock();
        if (!history)
            open();
        bool written = false;
        if (history) {
            lock.lock();
            ChordRecord record = queue.front();
            lock.unlock();
            written = history->Append(record, message);
            std::string report;
            // Damage where records go: kept elsewhere, what can be read goes on in a new file.
            if (!written && history->LastProblem() == HistoryDatabase::Problem::NotADatabase &&
                !history->Check(report)) {
                // Closed first: Windows renames no file that a connection holds open.
                history.reset();
                history = HistoryDatabase::Rebuild(path, message);
                if (history && onProblem)
                    onProblem(message);
                written = history && history->Append(record, message);
            }
            if (!written) {
                trouble(message + "; it waits with the records after it and is written once it can be");
                history.reset(); // opened afresh next time: the file may have been replaced, or space freed
            }
        }
        lock.lock();
        if (written) {
            queue.pop_front();
            if (inTrouble)
                std::fprintf(stderr, "ostrel: the practice history can be written again\n");
            inTrouble = false;
            retryMs = kFirstRetryMs;
        } else if (last) {
            // Kept beside the record for the next start to write: nothing recorded is lost.
            const std::vector<ChordRecord> unwritten(queue.begin(), queue.end());
            std::string why;
            if (KeepPending(path, unwritten, why))
                std::fprintf(stderr, "ostrel: %zu practice records could not be written now (%s); they are kept in %s "
                             "and written the next time the history is kept\n",
                             unwritten.size(), message.c_str(), PendingPath(path).c_str());
            else
                std::fprintf(stderr, "ostrel: %zu practice records could not be written (%s), nor kept aside: %s\n",
                             unwritten.size(), message.c_str(), why.c_str());
            return;
        }
    }
}
