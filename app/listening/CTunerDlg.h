#pragma once

#include "listen/Tuner.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>

class GuitarListening;
class QLabel;
class TunerNeedle;

// Run > Tune Guitar...: the string nearest to what sounds on the guitar input, its note, and how many cents off it
// is, on a needle and in words. The last reading stays a moment after the string dies away, as on a pedal tuner.
class CTunerDlg : public QDialog {
    Q_OBJECT
public:
    // listening: on the chosen input; nullptr with the reason when there is none.
    CTunerDlg(std::unique_ptr<GuitarListening> listening, const QString& reason, QWidget* parent = nullptr);
    ~CTunerDlg() override;

    QLabel* StringText() const { return stringText; }
    QLabel* CentsText() const { return centsText; }
    QLabel* StateText() const { return stateText; }

    // What the labels say of a reading; none: the prompt to pluck.
    static QString StringWords(const std::optional<Tuner::Reading>& reading);
    static QString CentsWords(const std::optional<Tuner::Reading>& reading);

private:
    void ShowReading();
    void Show(const std::optional<Tuner::Reading>& reading);

    std::unique_ptr<GuitarListening> listening;
    QLabel* stringText = nullptr;
    QLabel* centsText = nullptr;
    QLabel* stateText = nullptr;
    TunerNeedle* needle = nullptr;
    QTimer readTimer;
    QElapsedTimer sinceReading;
};
