/*
 * Shows a progression choice in controls, and on OK turns the controls back into a choice and has
 * it judged before closing. The constructor fills the controls from the choice given, and
 * UpdateStates enables those that matter as the player changes them. On OK, accept() reads the
 * controls through Chosen(), makes its own checks, then calls the checker passed in. A refusal is
 * shown in the dialog, which stays open, and a question must be agreed to first. The caller reads
 * Chosen() after acceptance, as the dialog changes nothing outside itself.
 */
#include "app/CProgressionsDlg.h"

#include "app/DialogBuilder.h"
#include "app/ModalSeam.h"
#include "theory/ChordSymbols.h"
#include "theory/Progression.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

CProgressionsDlg::CProgressionsDlg(const Choice& current, const QString& listsText, Check checker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , check(std::move(checker))
{
    setWindowTitle(QStringLiteral("Ostrel - Progressions"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    follow = new QCheckBox(QStringLiteral("&Follow a progression instead of drawing chords"), this);
    follow->setChecked(current.follow);
    layout->addWidget(follow);

    auto* form = new QFormLayout;
    progressions = new QComboBox(this);
    for (const BuiltInProgression& builtIn : BuiltInProgressions())
        progressions->addItem(QString::fromUtf8(builtIn.name));
    // Must stay the last row: UpdateStates and Chosen recognise typed chords by the index count()
    // - 1.
    progressions->addItem(QStringLiteral("Chords typed below"));
    const int rows = static_cast<int>(BuiltInProgressions().size());
    const int builtIn = current.progression.builtIn;
    // A builtIn outside the table selects the typed row. With five built-ins in rows 0 to 4, a
    // builtIn of -1 selects row 5.
    progressions->setCurrentIndex(builtIn >= 0 && builtIn < rows ? builtIn : rows);
    form->addRow(QStringLiteral("&Progression:"), progressions);
    chords = new QLineEdit(current.typedText, this);
    chords->setPlaceholderText(QStringLiteral("Dmin7 G7 | Cmaj7"));
    form->addRow(QStringLiteral("&Chords:"), chords);

    keys = new QComboBox(this);
    // The rows stand in the order of ProgressionChoices::Keys, since the index is cast to and from
    // it.
    keys->addItems({QStringLiteral("One key"), QStringLiteral("All twelve, round the cycle of fourths"),
                    QStringLiteral("A random key each time round")});
    keys->setCurrentIndex(static_cast<int>(current.progression.keys));
    key = new QComboBox(this);
    // The row number is the tonic itself, 0 to 11, so Chosen can take the index as it is.
    for (int tonic = 0; tonic < 12; ++tonic)
        key->addItem(QString::fromStdString(TonicName(tonic, false)));
    key->setCurrentIndex(current.progression.tonic);
    key->setAccessibleName(QStringLiteral("Key"));
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(keys, 1);
    keyRow->addWidget(new QLabel(QStringLiteral("from"), this));
    keyRow->addWidget(key);
    // A row of several controls: its label names the first, so that its mnemonic goes there.
    const auto labelFor = [this](const char* text, QWidget* buddy) {
        // QFormLayout makes a buddy by itself only when a row's field is a single widget, so a row
        // that holds a layout needs it set here.
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(buddy);
        return label;
    };
    form->addRow(labelFor("&Keys:", keys), keyRow);
    form->addRow(QStringLiteral("Bass string:"), new QLabel(listsText, this));

    fretsFrom = new QSpinBox(this);
    fretsTo = new QSpinBox(this);
    // Each box is limited on its own, so "from" can still be set above "to"; accept() catches
    // that.
    for (QSpinBox* frets : {fretsFrom, fretsTo})
        frets->setRange(1, 17);
    fretsFrom->setValue(current.progression.region.from);
    fretsTo->setValue(current.progression.region.to);
    fretsFrom->setAccessibleName(QStringLiteral("Frets from"));
    fretsTo->setAccessibleName(QStringLiteral("Frets to"));
    auto* fretRow = new QHBoxLayout;
    fretRow->addWidget(fretsFrom);
    fretRow->addWidget(new QLabel(QStringLiteral("to"), this));
    fretRow->addWidget(fretsTo);
    fretRow->addWidget(new QLabel(QStringLiteral("(drawn chords too)"), this), 1);
    form->addRow(labelFor("F&rets from:", fretsFrom), fretRow);
    layout->addLayout(form);

    inTime = new QCheckBox(QStringLiteral("&In time: beats instead of seconds, after a bar counted in"), this);
    inTime->setChecked(current.inTime);
    layout->addWidget(inTime);
    auto* timeForm = new QFormLayout;
    bpm = new QSpinBox(this);
    // The range comes before the value, because a spin box clamps a value to the range it has at
    // that moment. With the default range of 0 to 99, a tempo of 120 set first would become 99.
    bpm->setRange(40, 240);
    bpm->setSuffix(QStringLiteral(" BPM"));
    bpm->setValue(current.bpm);
    beats = new QSpinBox(this);
    beats->setRange(1, 16);
    beats->setValue(current.beatsPerChord);
    timeForm->addRow(QStringLiteral("&Tempo:"), bpm);
    timeForm->addRow(QStringLiteral("&Beats a chord:"), beats);
    click = new QCheckBox(QStringLiteral("Metronome c&lick (the first beat of each chord accented), volume"), this);
    click->setChecked(current.click);
    clickVolume = new QSpinBox(this);
    clickVolume->setRange(1, 127);
    clickVolume->setValue(current.clickVolume);
    clickVolume->setAccessibleName(QStringLiteral("Click volume"));
    auto* clickRow = new QHBoxLayout;
    clickRow->addWidget(click);
    clickRow->addWidget(clickVolume);
    clickRow->addStretch(1);
    timeForm->addRow(clickRow);
    layout->addLayout(timeForm);
    auto* timeNote = new QLabel(QStringLiteral("In time, Change Chord Every and Update Hint Every count beats, and a "
                                               "chord's hints that do not fit in its beats do not come."),
                                this);
    timeNote->setWordWrap(true);
    layout->addWidget(timeNote);

    problem = new QLabel(this);
    problem->setWordWrap(true);
    problem->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // QDialog::accept is virtual, so this connection reaches the accept() below with its checks,
    // not the base class's version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the controls exist and hold their first values, since UpdateStates uses
    // nearly all of them. Setting those values therefore ran nothing, which is why it is called
    // once by hand at the end.
    connect(follow, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    connect(progressions, &QComboBox::currentIndexChanged, this, &CProgressionsDlg::UpdateStates);
    connect(keys, &QComboBox::currentIndexChanged, this, &CProgressionsDlg::UpdateStates);
    connect(inTime, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    connect(click, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    UpdateStates();
}

// Only enables and disables: a disabled control keeps its value, and Chosen still reads most of
// them, so a tempo survives while In time is off. The fret boxes are not touched, as the region
// holds for drawn chords too.
void CProgressionsDlg::UpdateStates()
{
    const bool on = follow->isChecked();
    const bool typed = progressions->currentIndex() == progressions->count() - 1;
    progressions->setEnabled(on);
    chords->setEnabled(on && typed);
    keys->setEnabled(on);
    // Typed chords are in their own key, and all twelve or random keys move them from it.
    key->setEnabled(on && !typed);
    for (QWidget* time : std::initializer_list<QWidget*>{bpm, beats, click})
        time->setEnabled(inTime->isChecked());
    clickVolume->setEnabled(inTime->isChecked() && click->isChecked());
}

// Can be called at any time, also before the choice has passed the checks in accept(), so the
// region may be upside down and the typed chords unreadable.
CProgressionsDlg::Choice CProgressionsDlg::Chosen() const
{
    Choice choice;
    choice.follow = follow->isChecked();
    const bool typed = progressions->currentIndex() == progressions->count() - 1;
    choice.progression.builtIn = typed ? -1 : progressions->currentIndex();
    choice.typedText = chords->text().trimmed();
    choice.progression.keys = static_cast<ProgressionChoices::Keys>(keys->currentIndex());
    // The key box does not apply to typed chords, so whatever it still shows is replaced by 0.
    choice.progression.tonic = typed ? 0 : key->currentIndex();
    choice.progression.region = {fretsFrom->value(), fretsTo->value()};
    choice.inTime = inTime->isChecked();
    choice.bpm = bpm->value();
    choice.beatsPerChord = beats->value();
    choice.click = click->isChecked();
    choice.clickVolume = clickVolume->value();
    if (typed) {
        std::string ignored;
        // The outcome is dropped because this method has nowhere to show it; accept() parses the
        // same text again to get the message.
        ParseChordSymbols(choice.typedText.toStdString(), choice.progression.typed, ignored);
    }
    return choice;
}

// Runs from the cheapest check to the one that needs the player: the fret order, the typed text,
// the checker, then its question. Only a choice that passes them closes the dialog.
void CProgressionsDlg::accept()
{
    Choice choice = Chosen();
    QString wrong;
    // Frets 9 to 4 are refused, while 5 to 5 passes as a region of one fret.
    if (choice.progression.region.from > choice.progression.region.to)
        wrong = QStringLiteral("The frets run from the lower to the higher: %1 to %2 holds none.")
                    .arg(choice.progression.region.from)
                    .arg(choice.progression.region.to);
    // Typed text is checked only when it will be followed, so unreadable chords do not hold up a
    // player who draws chords. A fret message already found is kept.
    if (wrong.isEmpty() && choice.follow && choice.progression.builtIn < 0) {
        std::string error;
        std::vector<ChordName> read;
        if (!ParseChordSymbols(choice.typedText.toStdString(), read, error))
            wrong = QString::fromStdString(error);
    }
    // The checker is not asked about a choice already found wrong, so it can count on a region in
    // order. With no checker given, the empty verdict accepts.
    const Verdict verdict = wrong.isEmpty() && check ? check(choice) : Verdict{wrong, {}};
    // Set even when there is no refusal, which clears the message of an earlier attempt.
    problem->setText(verdict.refused);
    if (!verdict.refused.isEmpty())
        return;
    // The question comes up only if the verdict has one. If the player prefers to change the
    // choice, nothing is closed and the controls stay as they were.
    if (verdict.ask.isEmpty() ||
        ModalSeam::Ask(this, windowTitle(), verdict.ask, QStringLiteral("&Practise Those Keys"),
                       QStringLiteral("&Change the Choice")))
        QDialog::accept();
}
