#pragma once

#include "history/ProgressReport.h"

#include <QDialog>

#include <future>
#include <memory>
#include <string>
#include <vector>

class QChartView;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// Run > Progress...: what the practice record says. A grid of the shapes practised (flavors against bass string
// and inversion, each cell coloured by how well it is known), the trend over the days, the last run and the
// weakest shapes; Export CSV... writes every record. The record is read once, while the window opens.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg(const QString& historyPath, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    // Whether the record has been read and is shown.
    bool Shown() const { return !reading.valid(); }
    QTableWidget* ShapeGrid() const { return grid; }
    QLabel* Summary() const { return summary; }
    QLabel* LastRun() const { return lastRun; }
    QTreeWidget* Weakest() const { return weakest; }
    QLabel* TrendNote() const { return trendNote; }
    QChartView* Trend() const { return trend; }
    // Writes every record as CSV to the file; false with the reason shown when it cannot.
    bool ExportCsv(const QString& file);

private:
    struct Record {
        std::unique_ptr<ProgressReport> report;
        bool exists = false;
        std::string message; // why it could not be read
    };
    void ShowRecord();
    void ShowGrid(const std::vector<ShapeSummary>& shapes);
    void ShowTrend(std::vector<DayFigures> days);
    void ShowLastRun(const RunSummary& run);
    void ShowWeakest(const std::vector<ShapeSummary>& shapes);
    void OnExport();

    QString historyPath;
    std::future<Record> reading; // until shown
    QLabel* summary = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lastRun = nullptr;
    QTreeWidget* weakest = nullptr;
    QLabel* trendNote = nullptr;
    QChartView* trend = nullptr;
    QPushButton* exportButton = nullptr;
};
