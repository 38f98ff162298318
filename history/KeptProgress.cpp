#include "history/KeptProgress.h"

#include "history/HistoryDatabase.h"

#include <chrono>
#include <filesystem>
#include <utility>

KeptProgress::KeptProgress(std::string file, ProgressReport::DayOf dayOfTime)
    : path(std::move(file))
    , dayOf(std::move(dayOfTime))
    , report(dayOf)
{
}

KeptProgress::~KeptProgress() = default;

void KeptProgress::ReadAhead()
{
    if (ahead.valid() && ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    ahead = std::async(std::launch::async, [this] {
        ProgressFigures figures;
        const std::lock_guard lock(mutex);
        TopUp(figures);
    });
}

ProgressFigures KeptProgress::Read()
{
    ProgressFigures figures;
    const std::lock_guard lock(mutex);
    TopUp(figures);
    figures.records = report.Records();
    figures.shapes = report.Shapes();
    figures.days = report.Days();
    figures.lastRun = report.LastRun();
    return figures;
}

void KeptProgress::TopUp(ProgressFigures& figures)
{
    std::error_code error;
    figures.exists = std::filesystem::exists(path, error);
    const auto history = figures.exists ? HistoryDatabase::OpenToRead(path, figures.problem) : nullptr;
    if (!history || (lastNumber > 0 && history->ShownAt(lastNumber) != lastShownAt)) {
        report = ProgressReport(dayOf);
        lastNumber = 0;
        lastShownAt = 0;
    }
    if (!history)
        return;
    lastNumber = history->ForEach(
        [this](const ChordRecord& record) {
            report.Add(record);
            lastShownAt = record.shownAt;
        },
        lastNumber);
}
