#include "history/HistoryWriter.h"

#include "history/HistoryDatabase.h"

HistoryWriter::HistoryWriter(std::string path, std::function<void(const std::string&)> problem)
    : onProblem(std::move(problem))
{
    thread = std::thread(&HistoryWriter::Run, this, std::move(path));
}

HistoryWriter::~HistoryWriter()
{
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
    HistoryDatabase::Problem problem = HistoryDatabase::Problem::None;
    std::string message;
    const std::unique_ptr<HistoryDatabase> history = HistoryDatabase::Open(path, problem, message);
    bool said = false;
    if (!message.empty() && onProblem) {
        onProblem(message); // also when a damaged file was moved aside and a new one begun
        said = true;
    }
    while (true) {
        std::unique_lock lock(mutex);
        waiting.wait(lock, [this] { return closing || !queue.empty(); });
        if (queue.empty())
            return; // closing, all written
        ChordRecord record = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        if (history && !history->Append(record, message) && !said && onProblem) {
            onProblem(message);
            said = true;
        }
    }
}
