// The main window's settings file: every choice survives a restart. "tesk.ini", section "tesk", in the user's
// configuration folder.

#include "app/COstrelDlg.h"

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
    return settingsFile.ReadString(kSettingsSection, key.name, key.fallback, kValueBuffer);
}

void COstrelDlg::SelectListRows(QListWidget* list, const std::string& text)
{
    const QSignalBlocker quiet(list);
    for (int row : RowsNamed(text, list->count()))
        list->item(row)->setSelected(true);
}

QListWidget* COstrelDlg::ListOf(Setting setting) const
{
    switch (setting) {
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
    default:
        return nullptr;
    }
}

TrackBar* COstrelDlg::SliderOf(Setting setting) const
{
    switch (setting) {
    case Setting::MidiVolume:
        return volume;
    case Setting::PickFlats:
        return pickFlatKeys;
    case Setting::ChangeChordEvery:
        return changeChordEvery;
    case Setting::UpdateHintEvery:
        return updateHintEvery;
    default:
        return nullptr;
    }
}

QCheckBox* COstrelDlg::BoxOf(Setting setting) const
{
    switch (setting) {
    case Setting::UseMidi:
        return useMidiBox;
    case Setting::ReverseHints:
        return reverseHintsBox;
    default:
        return nullptr;
    }
}

// The Run menu's hands-free items, each kept in its own key once ticked.
QAction* COstrelDlg::TickedItemOf(Setting setting) const
{
    switch (setting) {
    case Setting::StartStopKey:
        return MenuCommand(Cmd::StartStopKey);
    case Setting::NextChordWhenFound:
        return MenuCommand(Cmd::NextChordWhenFound);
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
        if (QCheckBox* box = BoxOf(key.setting)) {
            const QSignalBlocker quiet(box);
            box->setChecked(ReadSettingInt(key.setting) == 1);
        } else if (TrackBar* slider = SliderOf(key.setting)) {
            const QSignalBlocker quiet(slider);
            slider->setValue(ReadSettingInt(key.setting)); // the slider keeps it in its range
            ShowReadout(slider);
        } else if (QListWidget* list = ListOf(key.setting)) {
            SelectListRows(list, ReadSettingString(key.setting));
        } else if (key.setting == Setting::MidiInstrument) {
            const QSignalBlocker quiet(instrumentList);
            const int row = ReadSettingInt(key.setting);
            instrumentList->setCurrentIndex(row >= 0 && row < instrumentList->count() ? row : -1);
        } else if (key.setting == Setting::MidiDevice) {
            midiDeviceNumber = std::clamp(ReadSettingInt(key.setting), key.minimum, key.maximum);
        } else if (key.setting == Setting::ListenToGuitar) {
            QAction* listen = MenuCommand(Cmd::ListenToGuitar);
            const QSignalBlocker quiet(listen);
            listen->setChecked(ReadSettingInt(key.setting) == 1);
            listenToGuitar = listen->isChecked();
        } else if (QAction* item = TickedItemOf(key.setting)) {
            const QSignalBlocker quiet(item);
            item->setChecked(ReadSettingInt(key.setting) == 1);
            startStopKey->setEnabled(MenuCommand(Cmd::StartStopKey)->isChecked());
        }
    }
}

// The keys go into what the file holds now, in the table's order, and the file is replaced in one step: a crash
// or a full disk leaves the old file whole.
void COstrelDlg::SaveSettings()
{
    ProfileFile file = SettingsFile();
    settingsFile.Parse(file.Read());
    for (const SettingKey& key : kSettingKeys) {
        std::string value;
        if (const QCheckBox* box = BoxOf(key.setting)) {
            value = box->isChecked() ? "1" : "0";
        } else if (const TrackBar* slider = SliderOf(key.setting)) {
            value = std::to_string(slider->value());
        } else if (const QListWidget* list = ListOf(key.setting)) {
            value = RowListText(SelectedRows(list));
        } else if (key.setting == Setting::MidiInstrument) {
            value = std::to_string(instrumentList->currentIndex());
        } else if (key.setting == Setting::MidiDevice) {
            value = std::to_string(midiDeviceNumber);
        } else if (key.setting == Setting::ListenToGuitar) {
            // Written only once the item was ever ticked: a file of defaults stays as it was. While there is no
            // input to listen with, the item is off for now and the file keeps the player's choice.
            const bool known = MenuCommand(Cmd::ListenToGuitar)->isEnabled();
            if (!known || (!listenToGuitar && settingsFile.ReadInt(kSettingsSection, key.name, -1) == -1))
                continue;
            value = listenToGuitar ? "1" : "0";
        } else if (const QAction* item = TickedItemOf(key.setting)) {
            if (!item->isChecked() && settingsFile.ReadInt(kSettingsSection, key.name, -1) == -1)
                continue; // never ticked: a file of defaults stays as it was
            value = item->isChecked() ? "1" : "0";
        }
        settingsFile.Write(kSettingsSection, key.name, value);
    }
    file.Write(settingsFile.Text());
}
