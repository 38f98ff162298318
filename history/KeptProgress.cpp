/*
 * Holds one report in memory and brings it up to date from the file before figures are copied out
 * of it. Requests pass through a queue to a single thread; ReadNow does the same work on its
 * caller's thread. One lock guards the queue and is held briefly, the other guards the report and
 * is held through a whole reading, so asking never waits for the disk.
 */
#include "history/KeptProgress.h"

#include "history/HistoryDatabase.h"

#include <filesystem>
#include <utility>

KeptProgress::KeptProgress(std::string file, ProgressReport::DayOf dayOfTime)
    : path(std::move(file))
    , dayOf(std::move(dayOfTime))
    , report(dayOf)
{
    thread = std::thread(&KeptProgress::Run, this);
}

KeptProgress::~KeptProgress()
{
    stopping.request_stop();
    {
        const std::lock_guard lock(queueMutex);
        closing = true;
        // Run returns only on an empty queue, so without this it would first serve what was left.
        asked.clear();
    }
    queued.notify_one();
    thread.join();
}

void KeptProgress::ReadAhead()
{
    Read({});
}

void KeptProgress::Read(Done done)
{
    {
        const std::lock_guard lock(queueMutex);
        // One reading ahead waiting is enough.
        if (!done && !asked.empty())
            return;
        asked.push_back(std::move(done));
    }
    queued.notify_one();
}

void KeptProgress::Run()
{
    while (true) {
        std::unique_lock lock(queueMutex);
        queued.wait(lock, [this] { return closing || !asked.empty(); });
        if (asked.empty())
            return;
        Done done = std::move(asked.front());
        asked.pop_front();
        lock.unlock();
        if (done) {
            done(ReadNow());
        } else {
            ProgressFigures figures;
            const std::lock_guard reading(mutex);
            TopUp(figures);
        }
    }
}

ProgressFigures KeptProgress::ReadNow()
{
    ProgressFigures figures;
    const std::lock_guard lock(mutex);
    TopUp(figures);
    figures.records = report.Records();
    figures.shapes = report.Shapes();
    figures.roots = report.Roots();
    figures.changes = report.Changes();
    figures.days = report.Days();
    figures.lastRun = report.LastRun();
    return figures;
}

void KeptProgress::TopUp(ProgressFigures& figures)
{
    std::error_code error;
    figures.exists = std::filesystem::exists(path, error);
    const auto history = figures.exists ? HistoryDatabase::OpenToRead(path, figures.problem) : nullptr;
    // The last record's number and time serve as a bookmark. Had record 500 been read and now be
    // gone (-1) or show another time, the file is a different one, and reading restarts from 0.
    if (!history || (lastNumber > 0 && history->ShownAt(lastNumber) != lastShownAt)) {
        report = ProgressReport(dayOf);
        lastNumber = 0;
        lastShownAt = 0;
    }
    if (!history)
        return;
    // With nothing new, ForEach returns the number it was given, so the bookmark stays.
    lastNumber = history->ForEach(
        [this](const ChordRecord& record) {
            report.Add(record);
            lastShownAt = record.shownAt;
        },
        lastNumber, stopping.get_token());
    figures.problem = history->ReadError();
}
