// The main window's settings file: every choice survives a restart. "tesk.ini", section "tesk", in the user's
// configuration folder.

#include "app/COstrelDlg.h"
#include "app/footswitch/FootSwitchFeature.h"
#include "app/startstopkey/StartStopKeyFeature.h"

#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/ProfileFile.h"
#include "app/TrackBar.h"
#include "profile/RowList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

constexpr std::size_t kValueBuffer = 1024;

ProfileFile SettingsFile()
{
    return ProfileFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/tesk.ini"));
}

} // namespace

int COstrelDlg::ReadSettingInt(Setting setting) const
{
    const SettingKey& key = KeyOf(setting);
    return settingsFile.ReadInt(kSettingsSection, key.name, ToInt(key.fallback));
}

std::string COstrelDlg::ReadSettingString(Setting setting) const
{
    const SettingKey& key = KeyOf(setting);
    return settingsFile.ReadString(kSettingsSection, key.name, key.fallback,
                                   AddedSinceTheOriginal(setting) ? kAddedValueBuffer : kValueBuffer);
}

void COstrelDlg::SelectListRows(QListWidget* list, const std::string& text)
{
    const QSignalBlocker quiet(list);
    for (int row : RowsNamed(text, list->count()))
        list->item(row)->setSelected(true);
}

// The control each setting is kept from; nullptr for the device number, which no control holds.
QObject* COstrelDlg::ControlOf(Setting setting) const
{
    switch (setting) {
    case Setting::UseMidi:
        return useMidiBox;
    case Setting::MidiInstrument:
        return instrumentList;
    case Setting::MidiVolume:
        return volume;
    case Setting::ReverseHints:
        return reverseHintsBox;
    case Setting::PickFlats:
        return pickFlatKeys;
    case Setting::ChangeChordEvery:
        return changeChordEvery;
    case Setting::UpdateHintEvery:
        return updateHintEvery;
    case Setting::ChordFlavors:
        return chordFlavorsList;
    case Setting::Strings:
        return stringsList;
    case Setting::Inversions:
        return inversionsList;
    case Setting::Roots:
        return rootsList;
    case Setting::ChordTones:
        return chordTonesList;
    case Setting::ListenToGuitar:
        return MenuCommand(Cmd::ListenToGuitar);
    case Setting::StartStopKey:
        return MenuCommand(Cmd::StartStopKey);
    case Setting::NextChordWhenFound:
        return MenuCommand(Cmd::NextChordWhenFound);
    case Setting::KeepHistory:
        return MenuCommand(Cmd::KeepHistory);
    case Setting::FocusWeakShapes:
        return MenuCommand(Cmd::FocusWeakShapes);
    case Setting::GuessCountdown:
        return MenuCommand(Cmd::GuessCountdown);
    case Setting::LeftHanded:
        return MenuCommand(Cmd::LeftHanded);
    case Setting::Announce:
        return MenuCommand(Cmd::Announce);
    default:
        return nullptr;
    }
}

// The controls take their values without running their handlers: no device opens, no readout but the sliders'
// changes, no list is corrected.
void COstrelDlg::LoadSettings()
{
    settingsFile.Parse(SettingsFile().Read());
    for (const SettingKey& key : kSettingKeys) {
        QObject* control = ControlOf(key.setting);
        const QSignalBlocker quiet(control);
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            box->setChecked(ReadSettingInt(key.setting) == 1);
        } else if (auto* slider = qobject_cast<TrackBar*>(control)) {
            slider->setValue(ReadSettingInt(key.setting)); // the slider keeps it in its range
            ShowReadout(slider);
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            SelectListRows(list, ReadSettingString(key.setting));
        } else if (auto* item = qobject_cast<QAction*>(control)) {
            item->setChecked(ReadSettingInt(key.setting) == 1);
        } else if (control == instrumentList) {
            const int row = ReadSettingInt(key.setting);
            instrumentList->setCurrentIndex(row >= 0 && row < instrumentList->count() ? row : -1);
        } else if (key.setting == Setting::MidiDevice) {
            midiDeviceNumber = std::clamp(ReadSettingInt(key.setting), key.minimum, key.maximum);
        } else if (key.setting == Setting::GuitarInput) {
            guitarInputName = ReadSettingString(key.setting);
        } else if (FootSwitchFeature::Owns(key.setting)) {
            footSwitch->Read(key.setting, ReadSettingString(key.setting));
        } else if (StartStopKeyFeature::Owns(key.setting)) {
            startStopKey->Read(key.setting, ReadSettingString(key.setting));
        }
    }
    LoadProgressionSettings();
    ShowReadout(changeChordEvery); // in time, they count beats
    ShowReadout(updateHintEvery);
    // What the ticked items stand for, as their handlers would have set it.
    session.Outcome().SetListening(MenuCommand(Cmd::ListenToGuitar)->isChecked());
    startStopKey->Loaded();
    if (MenuCommand(Cmd::KeepHistory)->isChecked())
        OnKeepHistory(true);
    if (MenuCommand(Cmd::FocusWeakShapes)->isChecked())
        OnFocusWeakShapes(true);
}

// The keys go into what the file holds now, in the table's order, and the file is replaced in one step: a crash
// or a full disk leaves the old file whole.
void COstrelDlg::SaveSettings()
{
    ProfileFile file = SettingsFile();
    settingsFile.Parse(file.Read());
    for (const SettingKey& key : kSettingKeys) {
        const QObject* control = ControlOf(key.setting);
        std::string value;
        if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
            value = box->isChecked() ? "1" : "0";
        } else if (const auto* slider = qobject_cast<const TrackBar*>(control)) {
            value = std::to_string(slider->value());
        } else if (const auto* list = qobject_cast<const QListWidget*>(control)) {
            value = RowListText(SelectedRows(list));
        } else if (const auto* item = qobject_cast<const QAction*>(control)) {
            // The Run menu's items beyond the original program: written only once ever ticked, so a file of
            // defaults stays as it was. An item greyed out for now (no input to listen with) is off for now, and
            // the file keeps the player's choice.
            if (!item->isEnabled() ||
                (!item->isChecked() && settingsFile.ReadInt(kSettingsSection, key.name, -1) == -1))
                continue;
            value = item->isChecked() ? "1" : "0";
        } else if (control == instrumentList) {
            value = std::to_string(instrumentList->currentIndex());
        } else if (key.setting == Setting::MidiDevice) {
            value = std::to_string(midiDeviceNumber);
        } else if (ChosenUnderProgressions(key.setting)) {
            // Written once chosen under Run > Progressions..., all together; the frets once chosen there or under
            // Options > Fret Region....
            if (!progressionChosen && !(IsFretRegion(key.setting) && regionChosen))
                continue;
            value = ProgressionSettingText(key.setting);
        } else if (FootSwitchFeature::Owns(key.setting) || StartStopKeyFeature::Owns(key.setting)) {
            const bool inFile = settingsFile.ReadInt(kSettingsSection, key.name, -1) != -1;
            const std::optional<std::string> written = FootSwitchFeature::Owns(key.setting)
                                                           ? footSwitch->Written(key.setting, inFile)
                                                           : startStopKey->Written(key.setting, inFile);
            if (!written)
                continue;
            value = *written;
        } else if (key.setting == Setting::GuitarInput) {
            // Written only once chosen, as the menus' items.
            value = guitarInputName;
            if (value.empty() && settingsFile.ReadInt(kSettingsSection, key.name, -1) == -1)
                continue;
        }
        settingsFile.Write(kSettingsSection, key.name, value);
    }
    file.Write(settingsFile.Text());
}
