/*
 * Keeps the progression, the fret region and the timing in one Choice, and carries it between the
 * settings, two dialogs and the run. While settings are read, the rows gather raw values, which
 * Loaded afterwards checks and turns into the choice. Later the dialogs replace the choice or just
 * its region, once Judge has let it through. After each change Apply hands the choice to the run,
 * and PrepareProgression is called on what was handed over. The flags chosen and regionChosen
 * decide which settings are written back.
 */
#include "app/progressions/ProgressionsFeature.h"

#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/features/FeatureMenus.h"
#include "app/features/SettingsTable.h"
#include "app/progressions/CFretRegionDlg.h"
#include "coach/Coach.h"
#include "display/ShapeWords.h"
#include "display/ToneWords.h"
#include "history/RecordText.h"
#include "theory/Progression.h"

#include <QAction>

#include <algorithm>
#include <cstdio>

namespace {

// Indexed by ProgressionChoices::Keys in both directions, so the order must match that type. The
// words are what the settings hold: after a renaming, a stored old word would no longer be
// recognised and the default would apply.
constexpr const char* kKeysNames[] = {"one", "all", "random"};
// Must not equal a built-in progression's name, since Loaded looks among those first.
constexpr const char* kTypedName = "typed";

} // namespace

ProgressionsFeature::ProgressionsFeature(FeatureHost& featureHost)
    : host(featureHost)
{
    // The listener holds this, so the feature has to live as long as the run sends events.
    host.Run().AddListener([this](RunEvent event) {
        if (event == RunEvent::Started || event == RunEvent::Stopped)
            ShowRunning(event == RunEvent::Started);
    });
}

void ProgressionsFeature::AddMenuItems(FeatureMenus& menus)
{
    progressionsItem = menus.Add(MenuPlace::RunBeside, QStringLiteral("Pro&gressions..."), Cmd::Progressions);
    connect(progressionsItem, &QAction::triggered, this, &ProgressionsFeature::OnProgressions);
    regionItem = menus.Add(MenuPlace::Neck, QStringLiteral("Fret Re&gion: Whole Neck..."), Cmd::FretRegion);
    connect(regionItem, &QAction::triggered, this, &ProgressionsFeature::OnFretRegion);
}

// The beats, the tempo and the run's chords are set for the whole run.
void ProgressionsFeature::ShowRunning(bool running)
{
    // Both items are made by AddMenuItems, which therefore has to come before the first start or
    // stop.
    for (QAction* item : {progressionsItem, regionItem}) {
        item->setEnabled(!running);
        // With an empty tooltip Qt falls back to the item's own text.
        item->setToolTip(running ? QStringLiteral("Stop the run to change it") : QString());
    }
}

void ProgressionsFeature::AddSettingRows(SettingsTable& table)
{
    for (const SettingKey& key : kSettingKeys) {
        if (!ChosenUnderProgressions(key.setting))
            continue;
        // The first closure stores a value both as text and as number, and Loaded picks the one it
        // needs. The second gives the text to write, or nothing while the setting has not been
        // chosen.
        table.Add(SettingRow{key.setting,
                             [this, setting = key.setting](const SettingValue& value) {
                                 // Any of them in the file: chosen before, and written back as they stand.
                                 if (value.InFile()) {
                                     // The frets have a flag of their own: settings that hold only
                                     // frets get the frets written back, without the progression's
                                     // settings joining them.
                                     if (IsFretRegion(setting))
                                         regionChosen = true;
                                     else
                                         anyInFile = true;
                                 }
                                 read[setting] = Read{value.Text(), value.Int()};
                             },
                             [this, setting = key.setting](const SettingValue&) -> std::optional<std::string> {
                                 // Written once chosen under Run > Progressions..., all together; the frets once
                                 // chosen there or under Options > Fret Region....
                                 if (!chosen && !(IsFretRegion(setting) && regionChosen))
                                     return std::nullopt;
                                 return Text(setting);
                             }});
    }
}

void ProgressionsFeature::Loaded()
{
    const auto text = [this](Setting setting) { return read[setting].text; };
    // Only 1 counts as on; another number, such as 2, reads as off.
    const auto flag = [this](Setting setting) { return read[setting].number == 1; };
    const auto number = [this](Setting setting) {
        // A number out of range moves to the nearer bound. The frets below are treated
        // differently, as clamping them would make up a region.
        return std::clamp(read[setting].number, KeyOf(setting).minimum, KeyOf(setting).maximum);
    };
    CProgressionsDlg::Choice loaded;
    loaded.follow = flag(Setting::Progression);
    ProgressionChoices& progression = loaded.progression;
    const std::string name = text(Setting::ProgressionName);
    // Minus one means typed chords and survives only for the typed name. A known name gives its
    // row.
    progression.builtIn = -1;
    for (std::size_t row = 0; row < BuiltInProgressions().size(); ++row) {
        if (name == BuiltInProgressions()[row].name)
            progression.builtIn = static_cast<int>(row);
    }
    if (progression.builtIn < 0 && name != kTypedName)
        progression.builtIn = 0; // a name this version does not know: the first
    loaded.typedText = QString::fromStdString(text(Setting::ProgressionChords));
    std::string unread;
    // Parsed whichever progression is picked. Clearing the message on success lets a non-empty one
    // below mean that the typed chords could not be read.
    if (ParseChordSymbols(loaded.typedText.toStdString(), progression.typed, unread))
        unread.clear();
    // A word that matches none of the three leaves the default keys in place.
    for (int k = 0; k < 3; ++k) {
        if (text(Setting::ProgressionKeys) == kKeysNames[k])
            progression.keys = static_cast<ProgressionChoices::Keys>(k);
    }
    const int tonic = PitchClassOfName(text(Setting::ProgressionKey));
    progression.tonic = tonic >= 0 ? tonic : 0;
    // A fret beyond the neck, or a region upside down, is no region the player chose: the whole neck.
    const auto fret = [this](Setting setting) {
        const int value = read[setting].number;
        return value >= KeyOf(setting).minimum && value <= KeyOf(setting).maximum ? value : -1;
    };
    const int from = fret(Setting::FretsFrom);
    const int to = fret(Setting::FretsTo);
    // Both ends must be good and in order: 5 and 9 give frets 5 to 9, while 9 and 5, or one end
    // marked -1, give the whole neck.
    progression.region = from > 0 && to > 0 && from <= to ? FretRegion{from, to} : FretRegion{};
    loaded.inTime = flag(Setting::InTime);
    loaded.bpm = number(Setting::TempoBpm);
    loaded.beatsPerChord = number(Setting::BeatsPerChord);
    loaded.click = flag(Setting::Metronome);
    loaded.clickVolume = number(Setting::MetronomeVolume);
    choice = loaded;
    // Without any of these settings in the file the defaults stay unwritten until the player takes
    // a choice in the dialog. The region's flag was already set while reading.
    chosen = anyInFile;
    read.clear();
    Apply();
    std::string refused;
    // PrepareProgression takes no choice as an argument and works on what Apply has just set, so
    // it has to come after it. A failure here is only reported: the choice is kept and loading
    // goes on.
    if (!host.Run().PrepareProgression(refused)) {
        // The typed chords' own fault names the symbol; the file's text is shown as text, never as the terminal's
        // control characters.
        const std::string why = progression.builtIn < 0 && !unread.empty() ? unread : refused;
        std::fprintf(stderr, "ostrel: the progression chosen is not followed: %s\n", PrintableText(why).c_str());
    }
}

// Each change to the choice has to end here, or the run, the region's menu text and the host would
// still go by the old one.
void ProgressionsFeature::Apply()
{
    Coach& run = host.Run();
    run.SetProgression(choice.follow, choice.progression);
    run.SetInTime(InTimeChoice{choice.inTime, choice.bpm, choice.beatsPerChord, choice.click, choice.clickVolume});
    ShowRegion();
    host.ChoicesChanged();
}

void ProgressionsFeature::OnProgressions()
{
    // The menu item is disabled during a run; this holds for a call that comes by another way too.
    if (host.Run().Running())
        return;
    const ProgressionChoices onLists = host.Run().OnTheLists(choice.progression);
    // Index 0 gets words of its own, because the inversion added to the other rows' names would
    // not fit root position.
    const QString firstChord = onLists.firstInversion == 0
                                   ? QStringLiteral("root position")
                                   : QString::fromUtf8(kInversionRowNames[static_cast<std::size_t>(
                                         onLists.firstInversion)]) +
                                         QStringLiteral(" inversion");
    const QString lists = QStringLiteral("%1, the first chord in %2 (from the Strings and Inversions lists)")
                              .arg(QString::fromUtf8(BassStringWord(onLists.stringSet)), firstChord);
    // The lists' bass string and inversion go in as words to show, while the controls are filled
    // from the choice itself.
    CProgressionsDlg dialog(choice, lists, [this](const CProgressionsDlg::Choice& judged) { return Judge(judged); },
                            host.DialogParent());
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return;
    // Replaces the whole choice; its region is the one the dialog was given. From now on all of
    // these settings are written.
    choice = dialog.Chosen();
    chosen = true;
    Apply();
    std::string refused;
    host.Run().PrepareProgression(refused); // checked by the dialog
}

// Whether the run can be what the choice says: a progression with a place in the region, or drawn shapes there.
CProgressionsDlg::Verdict ProgressionsFeature::Judge(const CProgressionsDlg::Choice& judged) const
{
    // A refusal comes first and hides any question. Keys left out lead only to a question, so the
    // player may still take the choice. With neither, the empty verdict lets it through.
    const RunVerdict verdict = host.Run().Judge(judged.follow, judged.progression);
    if (!verdict.refused.empty())
        return CProgressionsDlg::Verdict{QString::fromStdString(verdict.refused), {}};
    if (verdict.leftOut.empty())
        return CProgressionsDlg::Verdict{};
    return CProgressionsDlg::Verdict{{},
                                     QString::fromStdString(verdict.leftOut) +
                                         QStringLiteral("\n\nPractise the keys that have a place, "
                                                        "or change the frets or the bass string?")};
}

void ProgressionsFeature::OnFretRegion()
{
    CFretRegionDlg dialog(
        choice.progression.region,
        [this](FretRegion region) {
            // The region is judged together with the progression now chosen, on a copy, so that a
            // refused or cancelled region leaves the choice as it was.
            CProgressionsDlg::Choice judged = choice;
            judged.progression.region = region;
            return Judge(judged);
        },
        host.DialogParent());
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return;
    choice.progression.region = dialog.Chosen();
    // Only the region's flag is set, so the frets are written without the progression's settings,
    // unless those were chosen as well.
    regionChosen = true;
    Apply();
    std::string refused;
    host.Run().PrepareProgression(refused); // checked by the dialog
}

void ProgressionsFeature::ShowRegion()
{
    const FretRegion& region = choice.progression.region;
    regionItem->setText(region == FretRegion{}
                            ? QStringLiteral("Fret Re&gion: Whole Neck...")
                            : QStringLiteral("Fret Re&gion: Frets %1 to %2...").arg(region.from).arg(region.to));
}

std::string ProgressionsFeature::Text(Setting setting) const
{
    const ProgressionChoices& progression = choice.progression;
    // The reverse of Loaded: each text must read back as the same value. A builtIn of -1 is
    // written as typed, for instance, and Loaded turns that name into -1 again.
    switch (setting) {
    case Setting::Progression:
        return choice.follow ? "1" : "0";
    case Setting::ProgressionName:
        return progression.builtIn >= 0 && progression.builtIn < static_cast<int>(BuiltInProgressions().size())
                   ? BuiltInProgressions()[static_cast<std::size_t>(progression.builtIn)].name
                   : kTypedName;
    case Setting::ProgressionChords:
        return choice.typedText.toStdString();
    case Setting::ProgressionKeys:
        return kKeysNames[static_cast<int>(progression.keys)];
    case Setting::ProgressionKey:
        // Written as a note name, which Loaded turns back into a number with PitchClassOfName.
        return TonicName(progression.tonic, false);
    case Setting::FretsFrom:
        return std::to_string(progression.region.from);
    case Setting::FretsTo:
        return std::to_string(progression.region.to);
    case Setting::InTime:
        return choice.inTime ? "1" : "0";
    case Setting::TempoBpm:
        return std::to_string(choice.bpm);
    case Setting::BeatsPerChord:
        return std::to_string(choice.beatsPerChord);
    case Setting::Metronome:
        return choice.click ? "1" : "0";
    case Setting::MetronomeVolume:
        return std::to_string(choice.clickVolume);
    default:
        return {};
    }
}
