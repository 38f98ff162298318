/*
 * Shows the choices for following a progression and for playing in time, and turns its controls
 * back into one Choice. The constructor fills the controls and connects them, and UpdateStates
 * works out from them alone which are enabled. At OK, accept takes what Chosen reads, checks typed
 * chords itself, passes the choice to the checker, and closes only when JudgedChoice takes it. The
 * last row of the progression list stands for typed chords, and the constructor, UpdateStates and
 * Chosen all rely on that place.
 */
#include "app/progressions/CProgressionsDlg.h"

#include "app/DialogBuilder.h"
#include "profile/SettingKeys.h"
#include "theory/ChordSymbols.h"
#include "theory/Progression.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

CProgressionsDlg::CProgressionsDlg(const Choice& current, const QString& listsText, Check checker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , check(std::move(checker))
    , region(current.progression.region)
{
    setWindowTitle(QStringLiteral("Ostrel - Progressions"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    follow = new QCheckBox(QStringLiteral("&Follow a progression instead of drawing chords"), this);
    follow->setChecked(current.follow);
    layout->addWidget(follow);

    auto* form = new QFormLayout;
    progressions = new QComboBox(this);
    // The rows keep the table's order, so that a row's index is the built-in progression's index.
    for (const BuiltInProgression& builtIn : BuiltInProgressions())
        progressions->addItem(QString::fromUtf8(builtIn.name));
    progressions->addItem(QStringLiteral("Chords typed below"));
    const int rows = static_cast<int>(BuiltInProgressions().size());
    const int builtIn = current.progression.builtIn;
    // Minus one, or an index outside the table, selects the typed row. With 5 built in, rows 0 to
    // 4 are theirs and row 5 is the typed one.
    progressions->setCurrentIndex(builtIn >= 0 && builtIn < rows ? builtIn : rows);
    form->addRow(QStringLiteral("&Progression:"), progressions);
    chords = new QLineEdit(current.typedText, this);
    chords->setPlaceholderText(QStringLiteral("Dmin7 G7 | Cmaj7"));
    form->addRow(QStringLiteral("&Chords:"), chords);
    auto* spelling = new QLabel(QStringLiteral("Roots are spelled as typed, but Cb, Fb, E# and B#, which show as B, "
                                               "E, F and C."),
                                this);
    spelling->setWordWrap(true);
    form->addRow(QString(), spelling);

    keys = new QComboBox(this);
    // The rows must stay in the order of ProgressionChoices::Keys, because the index is cast to
    // that type and back.
    keys->addItems({QStringLiteral("One key"), QStringLiteral("All twelve, round the cycle of fourths"),
                    QStringLiteral("A random key each time round")});
    keys->setCurrentIndex(static_cast<int>(current.progression.keys));
    key = new QComboBox(this);
    // Row n names tonic n, so the row's index is stored as the tonic without a lookup.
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
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(buddy);
        return label;
    };
    form->addRow(labelFor("&Keys:", keys), keyRow);
    form->addRow(QStringLiteral("Bass string:"), new QLabel(listsText, this));

    layout->addLayout(form);

    inTime = new QCheckBox(QStringLiteral("&In time: beats instead of seconds, after a bar counted in"), this);
    inTime->setChecked(current.inTime);
    layout->addWidget(inTime);
    auto* timeForm = new QFormLayout;
    bpm = new QSpinBox(this);
    // The range is set before the value, which the spin box then holds to it: a tempo of 300 would
    // show, and be read back, as 240.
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
    auto* timeNote = new QLabel(QStringLiteral("In time, Change Chord Every and Update Hint Every count beats: the "
                                               "guess takes at most half of a chord's beats, and its hints share the "
                                               "rest. The frets the chords are shown within are under Options > Fret "
                                               "Region...."),
                                this);
    timeNote->setWordWrap(true);
    layout->addWidget(timeNote);

    // Added last, to stand under all the controls, and before the connections below, which need
    // the label to exist.
    problem = JudgedChoice::AddFoot(*this, *layout);
    connect(follow, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    connect(progressions, &QComboBox::currentIndexChanged, this, &CProgressionsDlg::UpdateStates);
    connect(keys, &QComboBox::currentIndexChanged, this, &CProgressionsDlg::UpdateStates);
    connect(inTime, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    connect(click, &QCheckBox::toggled, this, &CProgressionsDlg::UpdateStates);
    // A refusal speaks of the choice as it was at OK; once the choice changes it is judged anew then.
    connect(chords, &QLineEdit::textChanged, problem, &QLabel::clear);
    for (QComboBox* list : {progressions, keys, key})
        connect(list, &QComboBox::currentIndexChanged, problem, &QLabel::clear);
    connect(follow, &QCheckBox::toggled, problem, &QLabel::clear);
    // The controls were filled before they were connected, so no signal has set the states yet.
    UpdateStates();
}

// Works every state out anew, so that one slot serves all the signals in whatever order they come.
void CProgressionsDlg::UpdateStates()
{
    const bool on = follow->isChecked();
    const bool typed = progressions->currentIndex() == progressions->count() - 1;
    progressions->setEnabled(on);
    chords->setEnabled(on && typed);
    keys->setEnabled(on);
    // Typed chords are in their own key, and all twelve or random keys move them from it.
    key->setEnabled(on && !typed);
    // The list's type is spelled out because the spin boxes and the tick box have different
    // pointer types, from which none could be deduced.
    for (QWidget* time : std::initializer_list<QWidget*>{bpm, beats, click})
        time->setEnabled(inTime->isChecked());
    // The volume matters only while the run is in time and the click is on, so it needs both
    // ticks.
    clickVolume->setEnabled(inTime->isChecked() && click->isChecked());
}

CProgressionsDlg::Choice CProgressionsDlg::Chosen() const
{
    Choice choice;
    choice.follow = follow->isChecked();
    const bool typed = progressions->currentIndex() == progressions->count() - 1;
    choice.progression.builtIn = typed ? -1 : progressions->currentIndex();
    // Kept even when a built-in progression is picked, so that the typed chords are still there
    // when the player comes back to them.
    choice.typedText = chords->text().trimmed();
    choice.progression.keys = static_cast<ProgressionChoices::Keys>(keys->currentIndex());
    // The key list is disabled for typed chords, so the row it happens to show is not passed on.
    choice.progression.tonic = typed ? 0 : key->currentIndex();
    // No control here sets the region. It goes back as the constructor got it, or taking this
    // choice would reset the frets.
    choice.progression.region = region;
    choice.inTime = inTime->isChecked();
    choice.bpm = bpm->value();
    choice.beatsPerChord = beats->value();
    choice.click = click->isChecked();
    choice.clickVolume = clickVolume->value();
    // Chosen may be called while the text is unfinished, so a parse error is dropped here; accept
    // parses again to report it.
    if (typed) {
        std::string ignored;
        ParseChordSymbols(choice.typedText.toStdString(), choice.progression.typed, ignored);
    }
    return choice;
}

void CProgressionsDlg::accept()
{
    Choice choice = Chosen();
    QString wrong;
    // Typed text is checked only when it is to be followed, so a half-typed line under a built-in
    // progression does not hold up OK. The length is counted in UTF-8 bytes, not characters, and
    // must stay below the buffer's size: with a buffer of, say, 256, 255 bytes pass and 256 are
    // refused.
    if (choice.follow && choice.progression.builtIn < 0 &&
        static_cast<std::size_t>(choice.typedText.toUtf8().size()) >= kAddedValueBuffer) {
        wrong = QStringLiteral("The chords typed are too long to keep: %1 bytes, of at most %2.")
                    .arg(choice.typedText.toUtf8().size())
                    .arg(kAddedValueBuffer - 1);
    } else if (choice.follow && choice.progression.builtIn < 0) {
        // Only the error is wanted from this second parse; the chords themselves are already in
        // the choice.
        std::string error;
        std::vector<ChordName> read;
        if (!ParseChordSymbols(choice.typedText.toStdString(), read, error))
            wrong = QString::fromStdString(error);
    }
    // The checker sees only a choice that passed the checks above. Otherwise the verdict carries
    // their message, and when there is no message and no checker it is empty, which takes the
    // choice.
    const Verdict verdict = wrong.isEmpty() && check ? check(choice) : Verdict{wrong, {}};
    if (JudgedChoice::Take(*this, *problem, verdict, QStringLiteral("&Change the Choice")))
        QDialog::accept();
}
