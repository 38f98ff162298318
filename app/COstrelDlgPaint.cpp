// The main window's painting: fretboard, revealed notes, chord texts and legend.

#include "app/COstrelDlg.h"
#include "coach/Announcements.h"

#include "app/Announcer.h"

#include "app/DisplayPainter.h"
#include "app/MainDialogTemplate.h"
#include "app/PracticeView.h"
#include "app/startstopkey/StartStopKeyFeature.h"
#include "display/FretboardGeometry.h"
#include "display/ShapeWords.h"
#include "display/ToneWords.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStringList>

// Decoded when first painted, and only at the density the screen has: decoding both cost start-up 16 ms.
const QImage& COstrelDlg::FretboardPicture(qreal devicePixelRatio)
{
    const bool dense = devicePixelRatio > 1.5;
    QImage& picture = dense ? fretboardPicture2x : fretboardPicture;
    if (picture.isNull()) {
        picture = QImage(dense ? QStringLiteral(":/fretboard@2x.png") : QStringLiteral(":/fretboard.png"));
        picture.setDevicePixelRatio(dense ? 2 : 1);
    }
    return picture;
}

// Where the run is in its progression, and where on the neck a chord was heard when that was twelve frets away.
QString COstrelDlg::ProgressionPlace() const
{
    QStringList parts;
    if (progressionChoice.follow && session.Running())
        parts << QString::fromStdString(progressionRun.Where());
    const auto away = [](int frets) { return frets > 0 ? QStringLiteral("up") : QStringLiteral("down"); };
    if (const int found = session.Outcome().FoundTwelveAway(); found != 0 && Listening())
        parts << QStringLiteral("found, 12 frets %1").arg(away(found));
    if (const int played = session.Outcome().PlayedTwelveAway(); played != 0 && Listening())
        parts << QStringLiteral("the whole chord 12 frets %1: play it where shown").arg(away(played));
    return parts.join(QStringLiteral(", "));
}

DisplayState COstrelDlg::ReadDisplay(qreal devicePixelRatio)
{
    DisplayState state;
    state.picture = FretboardPicture(devicePixelRatio);
    state.slots = session.Hints();
    state.heard = HeardSlots();
    state.misplayed = MisplayedSlots();
    state.missing = MissingSlots();
    state.chordTitle = QString::fromStdString(session.ChordTitle());
    state.stringSetLabel = QString::fromStdString(StringSetLabel());
    state.outerToneText = QString::fromStdString(OuterToneText());
    state.legendFamily = session.LegendFamily();
    state.found = Listening() && session.Outcome().Found();
    state.text = ClientArea()->palette().color(QPalette::WindowText);
    state.guessLeft = GuessLeft();
    state.leftHanded = MenuCommand(Cmd::LeftHanded)->isChecked();
    state.progressionPlace = ProgressionPlace();
    return state;
}

void COstrelDlg::OnPaint(QPainter& painter)
{
    PaintDisplay(painter, ClientArea()->size(), ReadDisplay(painter.device()->devicePixelRatioF()));
}

// The view scales the picture up: the denser one, whatever the screen.
PracticeViewState COstrelDlg::ReadPracticeView()
{
    PracticeViewState state;
    state.display = ReadDisplay(2);
    state.count = QStringLiteral("Chords: %1").arg(session.ChordsPracticed());
    if (!foundReadout->isHidden())
        state.found = foundReadout->text();
    if (!gradeReadout->isHidden())
        state.grade = gradeReadout->text();
    return state;
}

PracticeView* COstrelDlg::PracticeWindow() const
{
    return practiceView;
}

void COstrelDlg::OnPracticeView(bool on)
{
    if (!on) {
        if (practiceView)
            practiceView->close();
        return;
    }
    if (practiceView) {
        practiceView->activateWindow();
        return;
    }
    PracticeView::Actions actions;
    actions.read = [this] { return ReadPracticeView(); };
    actions.startStop = [this] { startStopKey->StartOrStop(); };
    actions.next = [this] { AskNextChord(false); };
    actions.again = [this] { OnAgain(); };
    actions.isStartStopKey = [this](int key) { return startStopKey->IsTheKey(key); };
    actions.grade = [this](bool knew) {
        if (knewKey->isEnabled())
            OnGrade(knew);
    };
    practiceView = new PracticeView(std::move(actions), this);
    connect(practiceView, &QObject::destroyed, this, [this] { MenuCommand(Cmd::PracticeView)->setChecked(false); });
    // The screen's size first: without a window manager (or with one that ignores it) full screen is only a wish.
    practiceView->setGeometry(screen()->geometry());
    practiceView->showFullScreen();
    practiceView->activateWindow();
}

namespace {

QStringList SlotNames(const HintSlots& slots)
{
    QStringList names;
    for (const HintSlot& slot : slots) {
        if (!slot.Empty())
            names << QString::fromUtf8(slot.name.data());
    }
    return names;
}

} // namespace

// The notes of the chord heard from the guitar, each at its voicing position.
HintSlots COstrelDlg::HeardSlots() const
{
    HintSlots heard{};
    ClearHintSlots(heard);
    for (int position = 0; position < 4; ++position) {
        if (session.Outcome().Heard()[static_cast<std::size_t>(position)]) {
            const VoicingNote& note = session.Voicer().NoteAt(position);
            SetHintSlot(heard, position, note.string, note.fret, note.tone, note.name);
        }
    }
    return heard;
}

// A wrong pitch is spelled as the chord on show spells its own notes.
SpelledChord COstrelDlg::ChordOnShowSpelled() const
{
    SpelledChord chord;
    PitchClassName(session.Root(), session.UsesFlats(), chord.root);
    for (int position = 0; position < 4; ++position)
        chord.notes[static_cast<std::size_t>(position)] = session.Voicer().NoteAt(position).name;
    return chord;
}

// What the guitar sounded in the place of wanted notes: each at its pitch's fret on the note's string, or at the
// note's own fret when the string cannot sound it there.
HintSlots COstrelDlg::MisplayedSlots() const
{
    HintSlots marks{};
    ClearHintSlots(marks);
    for (int position = 0; position < 4; ++position) {
        const int pitch = session.Outcome().Marks()[static_cast<std::size_t>(position)];
        if (pitch == 0)
            continue;
        const VoicingNote& note = session.Voicer().NoteAt(position);
        int fret = pitch - PitchAt(note.string, 0);
        if (fret < 0 || fret > kLastFret)
            fret = note.fret;
        SetHintSlot(marks, position, note.string, fret, note.tone,
                    SlipName(pitch, PitchAt(note.string, note.fret), ChordOnShowSpelled()));
    }
    return marks;
}

// Once the guess time is over, the wanted notes that were not heard, nor anything in their place.
HintSlots COstrelDlg::MissingSlots() const
{
    HintSlots missing{};
    ClearHintSlots(missing);
    const std::array<bool, 4> notHeard = session.Outcome().Missing();
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = session.Voicer().NoteAt(position);
        if (notHeard[static_cast<std::size_t>(position)])
            SetHintSlot(missing, position, note.string, note.fret, note.tone, note.name);
    }
    return missing;
}

// What screen readers hear of a wrong pitch in a note's place: "4th String (D): F# heard, G wanted"; empty for none.
QString COstrelDlg::MarkWords(int position) const
{
    const int pitch = session.Outcome().Marks()[static_cast<std::size_t>(position)];
    if (pitch == 0)
        return {};
    const VoicingNote& note = session.Voicer().NoteAt(position);
    return QString::fromStdString(SlipText(note.string, pitch, PitchAt(note.string, note.fret), ChordOnShowSpelled()));
}

// "Not heard: ..." once the guess time is over; empty while nothing is missing.
QString COstrelDlg::NotHeardWords() const
{
    const QStringList missing = SlotNames(MissingSlots());
    return missing.isEmpty() ? QString() : QStringLiteral("Not heard: ") + missing.join(QStringLiteral(", "));
}

void COstrelDlg::Repaint()
{
    const QStringList notes = SlotNames(session.Hints());
    const std::string& title = session.ChordTitle();
    ClientArea()->setAccessibleName(title.empty() ? QStringLiteral("Fretboard") : QString::fromStdString(title));
    const std::string stringSetLabel = StringSetLabel();
    QString description =
        QString::fromStdString(stringSetLabel + (stringSetLabel.empty() ? "" : ", ") + OuterToneText());
    if (const QString place = ProgressionPlace(); !place.isEmpty())
        description += QStringLiteral(". ") + place;
    if (!notes.isEmpty())
        description += QStringLiteral(". Revealed: ") + notes.join(QStringLiteral(", "));
    if (Listening()) {
        const QStringList heard = SlotNames(HeardSlots());
        if (!heard.isEmpty())
            description += QStringLiteral(". Heard: ") + heard.join(QStringLiteral(", "));
        for (int position = 0; position < 4; ++position) {
            if (const QString mark = MarkWords(position); !mark.isEmpty())
                description += QStringLiteral(". ") + mark;
        }
        if (const QString missing = NotHeardWords(); !missing.isEmpty())
            description += QStringLiteral(". ") + missing;
        if (session.Outcome().Found())
            description += QStringLiteral(". Found by ear");
        if (Overruled())
            description += QStringLiteral(". ") + QString::fromStdString(GradeWords(session.Outcome().Result()));
        description += QStringLiteral(". Chords found by ear: %1 of %2")
                           .arg(session.Outcome().ChordsFound())
                           .arg(session.Outcome().ChordsListened());
    }
    ClientArea()->setAccessibleDescription(description);
    ClientArea()->update();
    if (practiceView)
        practiceView->update();
    if (MenuCommand(Cmd::Announce)->isChecked())
        Announce();
}

// What changed since the last repaint, in the words the description uses: a screen reader's user hears each thing
// as it happens instead of looking for it in the description.
void COstrelDlg::Announce()
{
    if (!session.Running())
        return;
    const ChordOutcome& outcome = session.Outcome();
    RunSnapshot now;
    now.chord = session.ChordsPracticed();
    now.title = session.ChordTitle();
    for (const std::string& part : {StringSetLabel(), OuterToneText()}) {
        if (!part.empty())
            now.shapeWords += (now.shapeWords.empty() ? "" : ", ") + part;
    }
    now.listening = Listening();
    if (now.listening) {
        now.marks = outcome.Marks();
        for (int position = 0; position < 4; ++position)
            now.markWords[static_cast<std::size_t>(position)] = MarkWords(position).toStdString();
        now.found = outcome.Found();
        now.foundWords = FoundByEarWords(outcome.ChordsFound(), outcome.ChordsListened());
        now.missingWords = NotHeardWords().toStdString();
    }
    now.grade = ShowsGrade() && outcome.OnShow() ? outcome.Result() : ChordResult::Ungraded;
    now.gradeWords = GradeWords(now.grade);
    QStringList lines;
    for (const std::string& line : announcements.Next(now))
        lines << QString::fromStdString(line);
    if (!announcer && !lines.isEmpty()) {
        // Made when first needed: unticked, not even an empty notification is in the screen reader's tree.
        announcer = new Announcer(clientArea);
        announcer->show();
    }
    if (announcer)
        announcer->Say(lines.join(QStringLiteral(". ")));
}
