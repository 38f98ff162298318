#pragma once

#include "app/features/Feature.h"

#include <QPointer>

#include <memory>
#include <thread>

class CProgressDlg;
class HistoryWriter;
class KeptProgress;
class QAction;
class QLabel;

// Options > Keep Practice History and Focus on Weak Shapes, Run > I Knew It (F7), I Missed It (F8) and Progress...
// (F9): every chord of a run written to the practice record when it ends, with how its guess time went (found by
// ear, or the player's own grade, shown beside the Stop button); the same results schedule the shapes; Progress shows
// what the record holds. Its keys: keepHistory, focusWeakShapes.
class RecordFeature : public Feature {
public:
    explicit RecordFeature(FeatureHost& host);
    ~RecordFeature() override;

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    void Loaded() override;
    void Painted(bool changed) override;

    // Run > Progress..., while open.
    CProgressDlg* ProgressWindow() const;
    // The record as Progress last read it, once opened or read ahead.
    const std::shared_ptr<KeptProgress>& KeptRecord();

private:
    void OnKeepHistory(bool on);
    void OnFocus(bool on);
    void OnProgress();
    void ShowProblem(const QString& line);
    void ShowGrade();

    FeatureHost& host;
    QAction* keepItem = nullptr;
    QAction* focusItem = nullptr;
    QAction* knewKey = nullptr;
    QAction* missedKey = nullptr;
    QLabel* grade = nullptr; // the grade keys, or the chord's grade, where the count of finds would be
    std::unique_ptr<HistoryWriter> writer; // while the record is kept
    bool focusReading = false;             // a reading of the record for the schedule is under way
    QPointer<CProgressDlg> progressWindow;
    std::shared_ptr<KeptProgress> keptProgress;
    std::jthread focusReader; // last: joined before anything its result reaches
};
