#pragma once

#include "listen/AudioInputs.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class GuitarListening;
class QLabel;
class QListWidget;
class QProgressBar;

// Options > Guitar Input...: the sound server's inputs by the names the desktop shows, the first row standing for the
// desktop's default, and a live level meter of the highlighted one with a word on its level.
class CGuitarInputDlg : public QDialog {
    Q_OBJECT
public:
    // current: the input chosen so far, by its server name; empty for the desktop's default.
    CGuitarInputDlg(const std::string& current, QWidget* parent = nullptr);
    ~CGuitarInputDlg() override;

    // The highlighted input's server name; empty for the desktop's default.
    std::string ChosenInput() const;
    QListWidget* InputList() const { return inputList; }
    QLabel* LevelWord() const { return levelWord; }

private:
    void ShowInputs();
    void MeterHighlighted();
    void ShowLevel();

    std::string current;
    QListWidget* inputList = nullptr;
    QProgressBar* meter = nullptr;
    QLabel* levelWord = nullptr;
    QTimer meterTimer;
    float recentPeak = 0;
    QElapsedTimer sincePeak;
    struct Listing;
    std::shared_ptr<Listing> listing; // the server's answer, from a thread of its own
    std::unique_ptr<GuitarListening> metered;
    std::jthread lister; // last: told to give up and joined first (within a tenth of a second, whatever the server)
};
