/*
 * Lets the player pick a range of frets or the whole neck, and has the pick judged before OK
 * closes the dialog. A default FretRegion stands for the whole neck: the tick box is set from it
 * and Chosen turns the tick back into it. At OK, accept refuses an upside-down range itself, asks
 * the checker about any other, and leaves the showing of the verdict to JudgedChoice.
 */
#include "app/progressions/CFretRegionDlg.h"

#include "app/DialogBuilder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CFretRegionDlg::CFretRegionDlg(FretRegion current, Check checker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , check(std::move(checker))
{
    setWindowTitle(QStringLiteral("Ostrel - Fret Region"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Every chord, drawn or led by a progression, is shown within:"), this));
    wholeNeck = new QCheckBox(QStringLiteral("The &whole neck"), this);
    wholeNeck->setChecked(current == FretRegion{});
    layout->addWidget(wholeNeck);
    fretsFrom = new QSpinBox(this);
    fretsTo = new QSpinBox(this);
    // Both ends are held from 1 to kLastFret by the spin boxes, which leaves only their order to
    // be checked at OK.
    for (QSpinBox* frets : {fretsFrom, fretsTo})
        frets->setRange(1, kLastFret);
    fretsFrom->setValue(current.from);
    fretsTo->setValue(current.to);
    fretsFrom->setAccessibleName(QStringLiteral("Frets from"));
    fretsTo->setAccessibleName(QStringLiteral("Frets to"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Frets"), this);
    label->setBuddy(fretsFrom);
    row->addWidget(label);
    row->addWidget(fretsFrom);
    row->addWidget(new QLabel(QStringLiteral("to"), this));
    row->addWidget(fretsTo);
    row->addStretch(1);
    layout->addLayout(row);
    problem = JudgedChoice::AddFoot(*this, *layout);
    const auto updateStates = [this] {
        fretsFrom->setEnabled(!wholeNeck->isChecked());
        fretsTo->setEnabled(!wholeNeck->isChecked());
    };
    connect(wholeNeck, &QCheckBox::toggled, this, updateStates);
    // A changed choice is judged anew at OK: the old refusal would speak of another region.
    for (QSpinBox* frets : {fretsFrom, fretsTo})
        connect(frets, &QSpinBox::valueChanged, problem, &QLabel::clear);
    connect(wholeNeck, &QCheckBox::toggled, problem, &QLabel::clear);
    // The tick was set before its signal was connected, so the first states have to be worked out
    // by hand.
    updateStates();
}

FretRegion CFretRegionDlg::Chosen() const
{
    return wholeNeck->isChecked() ? FretRegion{} : FretRegion{fretsFrom->value(), fretsTo->value()};
}

void CFretRegionDlg::accept()
{
    const FretRegion region = Chosen();
    CProgressionsDlg::Verdict verdict;
    // 7 to 5 is refused here; 5 to 5 is a single fret and goes on to the checker. Without a
    // checker the verdict stays empty and the region is taken.
    if (region.from > region.to)
        verdict.refused = QStringLiteral("The frets run from the lower to the higher: %1 to %2 holds none.")
                              .arg(region.from)
                              .arg(region.to);
    else if (check)
        verdict = check(region);
    if (JudgedChoice::Take(*this, *problem, verdict, QStringLiteral("&Change the Frets")))
        QDialog::accept();
}
