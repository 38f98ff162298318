// The main window's settings file: every choice survives a restart. "tesk.ini", section "tesk", in the user's
// configuration folder. The window's rows are its controls'; each feature adds its own.

#include "app/COstrelDlg.h"

#include "app/ListRows.h"
#include "app/ProfileFile.h"
#include "app/TrackBar.h"
#include "profile/RowList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

ProfileFile SettingsFile()
{
    return ProfileFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/tesk.ini"));
}

} // namespace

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
    default:
        return nullptr;
    }
}

// The controls take their values without running their handlers: no device opens, no readout but the sliders'
// changes, no list is corrected.
void COstrelDlg::AddSettingRows()
{
    for (const SettingKey& key : kSettingKeys) {
        QObject* control = ControlOf(key.setting);
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            settings.Add(SettingRow{key.setting,
                                    [box](const SettingValue& value) {
                                        const QSignalBlocker quiet(box);
                                        box->setChecked(value.Int() == 1);
                                    },
                                    [box](const SettingValue&) -> std::optional<std::string> {
                                        return box->isChecked() ? "1" : "0";
                                    }});
        } else if (auto* slider = qobject_cast<TrackBar*>(control)) {
            settings.Add(SettingRow{key.setting,
                                    [this, slider](const SettingValue& value) {
                                        const QSignalBlocker quiet(slider);
                                        slider->setValue(value.Int()); // the slider keeps it in its range
                                        ShowReadout(slider);
                                    },
                                    [slider](const SettingValue&) -> std::optional<std::string> {
                                        return std::to_string(slider->value());
                                    }});
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            settings.Add(SettingRow{key.setting,
                                    [list](const SettingValue& value) {
                                        const QSignalBlocker quiet(list);
                                        for (int row : RowsNamed(value.Text(), list->count()))
                                            list->item(row)->setSelected(true);
                                    },
                                    [list](const SettingValue&) -> std::optional<std::string> {
                                        return RowListText(SelectedRows(list));
                                    }});
        } else if (control == instrumentList) {
            settings.Add(SettingRow{key.setting,
                                    [this](const SettingValue& value) {
                                        const QSignalBlocker quiet(instrumentList);
                                        const int row = value.Int();
                                        instrumentList->setCurrentIndex(
                                            row >= 0 && row < instrumentList->count() ? row : -1);
                                    },
                                    [this](const SettingValue&) -> std::optional<std::string> {
                                        return std::to_string(instrumentList->currentIndex());
                                    }});
        } else if (key.setting == Setting::MidiDevice) {
            settings.Add(SettingRow{key.setting,
                                    [this](const SettingValue& value) { midiDeviceNumber = value.Clamped(); },
                                    [this](const SettingValue&) -> std::optional<std::string> {
                                        return std::to_string(midiDeviceNumber);
                                    }});
        }
    }
}

void COstrelDlg::LoadSettings()
{
    settingsFile.Parse(SettingsFile().Read());
    settings.Read(settingsFile);
    for (const std::unique_ptr<Feature>& feature : features)
        feature->Loaded();
}

// The keys go into what the file holds now, in the table's order, and the file is replaced in one step: a crash
// or a full disk leaves the old file whole.
void COstrelDlg::SaveSettings()
{
    ProfileFile file = SettingsFile();
    settingsFile.Parse(file.Read());
    settings.Write(settingsFile);
    file.Write(settingsFile.Text());
}
