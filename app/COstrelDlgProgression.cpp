// The main window's progressions: Run > Progressions..., the run that follows one, the fret region, and their keys in
// the settings file.

#include "app/COstrelDlg.h"

#include "app/CFretRegionDlg.h"
#include "app/CProgressionsDlg.h"
#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "display/ToneWords.h"
#include "history/RecordText.h"
#include "theory/Progression.h"

#include <QListWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Indexed by the numeric value of ProgressionChoices::Keys in both directions:
// ProgressionSettingText casts the value to an index, and LoadProgressionSettings casts the
// matching index back. The order must follow that enumeration, or a saved choice comes back as
// another one.
constexpr const char* kKeysNames[] = {"one", "all", "random"};
// Written in place of a built-in's name when builtIn is no row of the table. Loading knows this
// word, so builtIn stays -1 there instead of falling back to row 0.
constexpr const char* kTypedName = "typed";

// With nothing selected this answers 0 and leaves the list as it is, whereas ReadChoices visibly
// selects row 0.
int FirstRow(const QListWidget* list)
{
    const std::vector<int> rows = SelectedRows(list);
    return rows.empty() ? 0 : rows.front();
}

} // namespace

// The Strings and Inversions lists' first selected rows: one string set at a time, the first chord's inversion.
ProgressionChoices COstrelDlg::ProgressionFromLists(ProgressionChoices choices) const
{
    choices.stringSet = FirstRow(stringsList);
    choices.firstInversion = FirstRow(inversionsList);
    return choices;
}

// Gives the session its source of chords, from progressionChoice and the lists as they stand at
// the call. A null source is set both for drawn chords and after a failed Prepare; the return
// value tells the two apart, and refused holds the reason for the second.
bool COstrelDlg::PrepareProgression(std::string& refused)
{
    if (!progressionChoice.follow) {
        session.SetProgression(nullptr);
        return true;
    }
    if (!progressionRun.Prepare(ProgressionFromLists(progressionChoice.progression), refused)) {
        session.SetProgression(nullptr);
        return false;
    }
    // The function keeps only this, so progressionRun and random are read when the session asks
    // for a chord. Both must live as long as the session can call it.
    session.SetProgression([this] { return std::optional<PlacedChoice>(progressionRun.Next(random)); });
    return true;
}

void COstrelDlg::OnProgressions()
{
    // PrepareProgression works on the same progressionRun that a following session takes its
    // chords from, so the choice is left alone while a run is on.
    if (session.Running())
        return;
    // Row 0 gets words of its own, since adding "inversion" to the row's text suits only the other
    // rows.
    const int inversion = FirstRow(inversionsList);
    const QString firstChord = inversion == 0 ? QStringLiteral("root position")
                                              : inversionsList->item(inversion)->text() + QStringLiteral(" inversion");
    const QString lists = QStringLiteral("%1, the first chord in %2 (from the Strings and Inversions lists)")
                              .arg(QString::fromUtf8(StringSetText(FirstRow(stringsList))), firstChord);
    // The dialog works on its own controls and has them judged before it closes, so
    // progressionChoice still holds the old choice if the player cancels.
    CProgressionsDlg dialog(progressionChoice, lists,
                            [this](const CProgressionsDlg::Choice& choice) { return JudgeChoice(choice); });
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return;
    // Stored first, because PrepareProgression reads progressionChoice. The two readouts are shown
    // again because their intervals count beats when the choice is in time.
    progressionChoice = dialog.Chosen();
    progressionChosen = true;
    ShowReadout(changeChordEvery);
    ShowReadout(updateHintEvery);
    PrepareClick();
    std::string refused;
    PrepareProgression(refused); // checked by the dialog
}

// Whether the run can be what the choice says: a progression with a place in the region, or drawn shapes there.
CProgressionsDlg::Verdict COstrelDlg::JudgeChoice(const CProgressionsDlg::Choice& choice)
{
    std::string refused;
    if (choice.follow) {
        // A run of its own for the trial: preparing progressionRun here would disturb the
        // progression in force even if the player then cancels.
        ProgressionRun trial;
        if (!trial.Prepare(ProgressionFromLists(choice.progression), refused))
            return CProgressionsDlg::Verdict{QString::fromStdString(refused), {}};
        // Prepare succeeded but some keys have no place, which is a question for the player and
        // not a refusal. A verdict with both texts empty lets the choice through.
        if (trial.LeftOut().empty())
            return CProgressionsDlg::Verdict{};
        return CProgressionsDlg::Verdict{{},
                                         QString::fromStdString(trial.LeftOut()) +
                                             QStringLiteral("\n\nPractise the keys that have a place, "
                                                            "or change the frets or the bass string?")};
    }
    // ReadChoices does not fill in the region, so the one being judged is set here, not the one in
    // force. It also selects row 0 in a list without a selection, so judging drawn chords can
    // change what the lists show.
    PracticeChoices drawn = ReadChoices();
    drawn.region = choice.progression.region;
    if (!SelectionsHaveAPlace(drawn))
        return CProgressionsDlg::Verdict{QStringLiteral("No shape of the selections lies within frets %1 to %2.")
                                             .arg(drawn.region.from)
                                             .arg(drawn.region.to),
                                         {}};
    return CProgressionsDlg::Verdict{};
}

void COstrelDlg::OnFretRegion()
{
    // The region is judged together with the rest of the choice in force: the check copies
    // progressionChoice and replaces only the region, so a followed progression must still have a
    // place within the new frets.
    CFretRegionDlg dialog(progressionChoice.progression.region, [this](FretRegion region) {
        CProgressionsDlg::Choice choice = progressionChoice;
        choice.progression.region = region;
        return JudgeChoice(choice);
    });
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return;
    progressionChoice.progression.region = dialog.Chosen();
    regionChosen = true;
    ShowFretRegion();
    std::string refused;
    PrepareProgression(refused); // checked by the dialog
}

// A default FretRegion stands for the whole neck and is named so; a region of 3 to 7 reads "Frets
// 3 to 7".
void COstrelDlg::ShowFretRegion()
{
    const FretRegion& region = progressionChoice.progression.region;
    MenuCommand(Cmd::FretRegion)
        ->setText(region == FretRegion{} ? QStringLiteral("Fret Re&gion: Whole Neck...")
                                         : QStringLiteral("Fret Re&gion: Frets %1 to %2...").arg(region.from).arg(region.to));
}

// The writing half of LoadProgressionSettings: a change to how a value is spelled here needs the
// same change there. A setting that does not belong to the progressions gives an empty text.
std::string COstrelDlg::ProgressionSettingText(Setting setting) const
{
    const ProgressionChoices& chosen = progressionChoice.progression;
    switch (setting) {
    case Setting::Progression:
        return progressionChoice.follow ? "1" : "0";
    case Setting::ProgressionName:
        // Kept by name, not by row, so that reordering the built-in table does not change what a
        // saved file means.
        return chosen.builtIn >= 0 && chosen.builtIn < static_cast<int>(BuiltInProgressions().size())
                   ? BuiltInProgressions()[static_cast<std::size_t>(chosen.builtIn)].name
                   : kTypedName;
    case Setting::ProgressionChords:
        // Only the text is kept, even while a built-in is chosen; loading parses it into chords
        // again.
        return progressionChoice.typedText.toStdString();
    case Setting::ProgressionKeys:
        return kKeysNames[static_cast<int>(chosen.keys)];
    case Setting::ProgressionKey:
        return TonicName(chosen.tonic, false);
    case Setting::FretsFrom:
        return std::to_string(chosen.region.from);
    case Setting::FretsTo:
        return std::to_string(chosen.region.to);
    case Setting::InTime:
        return progressionChoice.inTime ? "1" : "0";
    case Setting::TempoBpm:
        return std::to_string(progressionChoice.bpm);
    case Setting::BeatsPerChord:
        return std::to_string(progressionChoice.beatsPerChord);
    case Setting::Metronome:
        return progressionChoice.click ? "1" : "0";
    case Setting::MetronomeVolume:
        return std::to_string(progressionChoice.clickVolume);
    default:
        return {};
    }
}

// Builds the whole choice locally and stores it before ShowFretRegion and PrepareProgression,
// which read the member. PrepareProgression also takes the string set and inversion from the lists
// as they are at that moment.
void COstrelDlg::LoadProgressionSettings()
{
    CProgressionsDlg::Choice choice;
    choice.follow = ReadSettingInt(Setting::Progression) == 1;
    ProgressionChoices& chosen = choice.progression;
    const std::string name = ReadSettingString(Setting::ProgressionName);
    chosen.builtIn = -1;
    for (std::size_t row = 0; row < BuiltInProgressions().size(); ++row) {
        if (name == BuiltInProgressions()[row].name)
            chosen.builtIn = static_cast<int>(row);
    }
    if (chosen.builtIn < 0 && name != kTypedName)
        chosen.builtIn = 0; // a name this version does not know: the first
    choice.typedText = QString::fromStdString(ReadSettingString(Setting::ProgressionChords));
    std::string unread;
    // Parsed even when a built-in is chosen, so unread may hold a fault that does not matter; it
    // is used below only if builtIn is negative.
    if (ParseChordSymbols(choice.typedText.toStdString(), chosen.typed, unread))
        unread.clear();
    const std::string keys = ReadSettingString(Setting::ProgressionKeys);
    for (int k = 0; k < 3; ++k) {
        if (keys == kKeysNames[k])
            chosen.keys = static_cast<ProgressionChoices::Keys>(k);
    }
    const int tonic = PitchClassOfName(ReadSettingString(Setting::ProgressionKey));
    chosen.tonic = tonic >= 0 ? tonic : 0;
    // A number out of range is moved to the nearest limit, unlike a fret, where one bad end
    // discards the region.
    const auto number = [this](Setting setting) {
        return std::clamp(ReadSettingInt(setting), KeyOf(setting).minimum, KeyOf(setting).maximum);
    };
    // A fret beyond the neck, or a region upside down, is no region the player chose: the whole neck.
    const auto fret = [this](Setting setting) {
        const int value = ReadSettingInt(setting);
        return value >= KeyOf(setting).minimum && value <= KeyOf(setting).maximum ? value : -1;
    };
    const int from = fret(Setting::FretsFrom);
    const int to = fret(Setting::FretsTo);
    // The -1 for a bad fret fails the test above zero. Frets 9 to 4 are not swapped but give the
    // whole neck, while 5 to 5 is kept as a single fret.
    chosen.region = from > 0 && to > 0 && from <= to ? FretRegion{from, to} : FretRegion{};
    choice.inTime = ReadSettingInt(Setting::InTime) == 1;
    choice.bpm = number(Setting::TempoBpm);
    choice.beatsPerChord = number(Setting::BeatsPerChord);
    choice.click = ReadSettingInt(Setting::Metronome) == 1;
    choice.clickVolume = number(Setting::MetronomeVolume);
    progressionChoice = choice;
    // Any of them in the file: chosen before, and written back as they stand.
    const auto inFile = [this](const SettingKey& key) {
        // Getting the fallback character back means that the key is absent; any other answer
        // counts as present.
        return settingsFile.ReadString(kSettingsSection, key.name, "\x01", 2) != "\x01";
    };
    // One key in the file marks the whole group as chosen. The fret keys are left out because
    // regionChosen follows them separately, so a region alone does not mark the progression.
    progressionChosen = std::any_of(kSettingKeys.begin(), kSettingKeys.end(), [&](const SettingKey& key) {
        return ChosenUnderProgressions(key.setting) && !IsFretRegion(key.setting) && inFile(key);
    });
    regionChosen = inFile(KeyOf(Setting::FretsFrom)) || inFile(KeyOf(Setting::FretsTo));
    ShowFretRegion();
    std::string refused;
    // A failure here leaves the session drawing chords, but progressionChoice keeps what the file
    // said, including follow.
    if (!PrepareProgression(refused)) {
        // The typed chords' own fault names the symbol; the file's text is shown as text, never as the terminal's
        // control characters.
        const std::string why = chosen.builtIn < 0 && !unread.empty() ? unread : refused;
        std::fprintf(stderr, "ostrel: the progression chosen is not followed: %s\n", PrintableText(why).c_str());
    }
}
