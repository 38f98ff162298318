#pragma once

#include "history/KeptProgress.h"

#include <QDialog>

#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// Run > Progress...: what the practice record says. A grid of the shapes practised (flavors against bass string
// and inversion, each cell coloured by how well it is known), the trend over the days, the last run and the
// weakest shapes; Export CSV... writes every record. What is new in the record is read while the window opens.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg(std::shared_ptr<KeptProgress> record, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    // The record at historyPath, kept for the openings of this window: its days are the local dates.
    static std::shared_ptr<KeptProgress> KeepRecord(const QString& historyPath);

    // Whether the record has been read and is shown.
    bool Shown() const { return shown; }
    QTableWidget* ShapeGrid() const { return grid; }
    QLabel* Summary() const { return summary; }
    QLabel* LastRun() const { return lastRun; }
    QTreeWidget* Weakest() const { return weakest; }
    QTreeWidget* Roots() const { return roots; }
    QTreeWidget* Changes() const { return changes; }
    QLabel* TrendNote() const { return trendNote; }
    QChartView* Trend() const { return trend; }
    // Writes every record as CSV to the file and says how it went; false when it could not write them all.
    bool ExportCsv(const QString& file);

private:
    void ShowRecord(const ProgressFigures& figures);
    void ShowGrid(const std::vector<ShapeSummary>& shapes);
    void ShowTrend(std::vector<DayFigures> days);
    void ShowLastRun(const RunSummary& run);
    void ShowWeakest(const std::vector<ShapeSummary>& shapes, bool anyRanked);
    void ShowChanges(const std::vector<ChangeSummary>& summaries);
    void ShowRoots(const std::vector<RootSummary>& summaries);
    void OnExport();
    struct CsvExport {
        bool written = false;
        bool whole = false; // every record could be read
        int count = 0;
        QString problem;
    };
    static CsvExport WriteCsv(const std::string& historyPath, const QString& file, std::stop_token stop);
    void SayExported(const QString& file, const CsvExport& result);

    std::shared_ptr<KeptProgress> kept;
    bool shown = false;
    QLabel* summary = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lastRun = nullptr;
    QTreeWidget* weakest = nullptr;
    QTreeWidget* roots = nullptr;
    QTreeWidget* changes = nullptr; // shown once the record holds a progression's changes
    QLabel* trendNote = nullptr;
    QChartView* trend = nullptr;
    QPushButton* exportButton = nullptr;
    std::jthread exporting; // last: stopped and joined before what it reaches goes
};
