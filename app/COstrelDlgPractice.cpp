// The main window's practice run: choosing chords, the one-second timeline, Start, Stop and Clear.

#include "app/COstrelDlg.h"

#include "app/ListRows.h"
#include "app/TrackBar.h"
#include "theory/ChordFlavor.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

namespace {


const char* StringSetText(int stringSet)
{
    switch (stringSet) {
    case 0:
        return "6th String (E)";
    case 1:
        return "5th String (A)";
    case 2:
        return "4th String (D)";
    default:
        return "??";
    }
}

const char* ToneWord(int tone, ChordFamily family)
{
    switch (tone) {
    case 0:
        return family == NinthFamily ? "9th " : "Root ";
    case 1:
        return family == SusSecondFamily ? "2cd " : family == SusFourthFamily ? "4th " : "3rd ";
    case 2:
        return "5th ";
    default:
        return family == SixthFamily ? "6th " : "7th ";
    }
}

} // namespace

int COstrelDlg::PickSelectedRow(QListWidget* list)
{
    return PickRow(SelectedRows(list), random);
}

void COstrelDlg::ReadToneFilter()
{
    for (int tone = 0; tone < 4; ++tone)
        toneEnabled[static_cast<std::size_t>(tone)] = tone < chordTonesList->count() && chordTonesList->item(tone)->isSelected();
}

void COstrelDlg::ResetHintCursor()
{
    hintCursor = reverseHints ? 4 : -1;
}

void COstrelDlg::ClearChordTexts()
{
    chordTitle.clear();
    stringSetLabel.clear();
    outerToneText.clear();
}

void COstrelDlg::ChooseNextChord()
{
    const int stringSet = PickSelectedRow(stringsList);
    const int root = PickSelectedRow(rootsList);
    const int flavor = PickSelectedRow(chordFlavorsList);
    const bool useFlats = random.Next() % 100 < pickFlatKeys->value();
    legendFamily = FamilyOfFlavor(flavor);
    const int inversion = PickSelectedRow(inversionsList);

    const ChordFlavor& row = kFlavorTable[static_cast<std::size_t>(flavor)];
    ChordVoicer::PitchClasses pitchClasses{};
    for (std::size_t i = 0; i < 4; ++i)
        pitchClasses[i] = (root + row.offsets[i]) % 12;
    voicer.VoiceChord(pitchClasses, stringSet, inversion, stringSet == 0, legendFamily, useFlats);

    PitchClassName(root, useFlats, chordTitle);
    chordTitle += row.suffix;
    stringSetLabel = StringSetText(stringSet);

    // The tone of the first hint: the lowest ticked note, or the highest with reverse hints.
    const int position = NextTickedPosition(reverseHints ? 3 : 0);
    if (position >= 0) {
        outerToneText = ToneWord(voicer.NoteAt(position).tone, legendFamily);
        outerToneText += reverseHints ? "on Top" : "in Bass";
    }

    Repaint();
}

// A list that a settings file left without a selected row gets row 0, visibly, as a click would leave it, so no
// table is indexed with -1 and every chord has a tone to hint.
void COstrelDlg::EnsureSelections()
{
    for (QListWidget* list : {stringsList, rootsList, chordFlavorsList, inversionsList, chordTonesList})
        KeepSelected(list);
}

void COstrelDlg::ArmTimeline()
{
    chordInterval = changeChordEvery->value();
    hintInterval = updateHintEvery->value();
    timeline.Arm(chordInterval, hintInterval, 4, static_cast<int>(chordTonesList->selectedItems().size()));
    timeline.Restart();
}

void COstrelDlg::OnStart()
{
    EnsureSelections();
    ClearHintSlots(hintSlots);
    ArmTimeline();
    UpdateControlStates();
    stopwatch.Start();
    ReadToneFilter();
    reverseHints = reverseHintsBox->isChecked();
    ResetHintCursor();
    ChooseNextChord();
    StartListening();
    Repaint();
}

void COstrelDlg::OnStop()
{
    StopListening();
    timeline.Halt();
    stopwatch.Stop();
    legendFamily = SeventhFamily;
    UpdateControlStates();
    player.SilenceAll();
}

void COstrelDlg::OnClear()
{
    chordsPracticed = 0;
    chordsFound = 0;
    stopwatch.Reset();
}

void COstrelDlg::OnTimer(int timerId)
{
    if (timerId != 999)
        return;
    stopwatch.Tick();
    switch (timeline.Step()) {
    case PracticeTimeline::Reveal:
        RevealNextHint();
        break;
    case PracticeTimeline::Play:
        PlayWholeChord();
        break;
    case PracticeTimeline::NextChord:
        ChangeChord();
        break;
    default:
        break;
    }
    UpdateCounterReadout();
    stopwatchReadout->setText(QString::fromStdString(stopwatch.Text()));
    player.Tick();
}

// From `from` on, in the hints' direction, the first voicing position whose tone is ticked; -1 past the last
// position. A chord always has a ticked tone, but the scan ends after the four positions even if it had none.
int COstrelDlg::NextTickedPosition(int from) const
{
    const int direction = reverseHints ? -1 : 1;
    for (int position = from; position >= 0 && position <= 3; position += direction) {
        if (toneEnabled[static_cast<std::size_t>(voicer.NoteAt(position).tone)])
            return position;
    }
    return -1;
}

void COstrelDlg::RevealNextHint()
{
    // The program's own notes start now: the guess time, and the listening, are over.
    StopListening();
    const int position = NextTickedPosition(hintCursor + (reverseHints ? -1 : 1));
    if (position < 0)
        return;
    hintCursor = position;
    const VoicingNote& note = voicer.NoteAt(hintCursor);
    SetHintSlot(hintSlots, hintCursor, note.string, note.fret, note.tone, note.name);
    Repaint();
    player.PlayNote(note.fret, note.string, volume->value(), 10);
}

void COstrelDlg::PlayWholeChord()
{
    for (int tone = 0; tone < 4; ++tone) {
        if (!toneEnabled[static_cast<std::size_t>(tone)])
            continue;
        if (const VoicingNote* note = voicer.FindTone(tone))
            player.PlayNote(note->fret, note->string, volume->value(), 10);
    }
}

void COstrelDlg::ChangeChord()
{
    ClearChordTexts();
    ClearHintSlots(hintSlots);
    ++chordsPracticed;
    EnsureSelections();
    ReadToneFilter();
    reverseHints = reverseHintsBox->isChecked();
    ResetHintCursor();
    ArmTimeline();
    ChooseNextChord();
    StartListening();
    Repaint();
    player.SilenceAll();
}
