#pragma once

#include "app/progressions/CProgressionsDlg.h"
#include "theory/NearestShape.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QSpinBox;

// Options > Fret Region...: the frets every chord is shown within, drawn or led by a progression. The window says
// what is wrong with a region (no shape of the selections lies in it) and the dialog stays open until it is right.
class CFretRegionDlg : public QDialog {
    Q_OBJECT
public:
    using Check = std::function<CProgressionsDlg::Verdict(FretRegion)>;

    CFretRegionDlg(FretRegion current, Check check, QWidget* parent = nullptr);

    FretRegion Chosen() const;
    QCheckBox* WholeNeck() const { return wholeNeck; }
    QSpinBox* FretsFrom() const { return fretsFrom; }
    QSpinBox* FretsTo() const { return fretsTo; }
    QLabel* Problem() const { return problem; }

    void accept() override;

private:
    Check check;
    QCheckBox* wholeNeck = nullptr;
    QSpinBox* fretsFrom = nullptr;
    QSpinBox* fretsTo = nullptr;
    QLabel* problem = nullptr;
};
