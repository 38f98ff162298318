// The main window's settings file: every choice survives a restart. "tesk.ini", section "tesk", in the user's
// configuration folder.

#include "app/COstrelDlg.h"

#include "app/ListRows.h"
#include "app/MainDialogTemplate.h"
#include "app/ProfileFile.h"
#include "profile/RowList.h"
#include "app/TrackBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr const char* kSection = "tesk";
constexpr std::size_t kValueBuffer = 1024;

// Device numbers far beyond any machine's ports stay as they are; only the arithmetic on them must stay defined.
constexpr int kDeviceNumberLimit = 1 << 16;
constexpr const char* kListenKey = "listenToGuitar";

ProfileFile SettingsFile()
{
    return ProfileFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/tesk.ini"));
}

} // namespace

int COstrelDlg::ReadSettingInt(const char* key, int fallback) const
{
    return settingsFile.ReadInt(kSection, key, fallback);
}

std::string COstrelDlg::ReadSettingString(const char* key, const char* fallback) const
{
    return settingsFile.ReadString(kSection, key, fallback, kValueBuffer);
}

void COstrelDlg::WriteSetting(const char* key, const std::string& value)
{
    settingsFile.Write(kSection, key, value);
}

void COstrelDlg::SelectListRows(QListWidget* list, const std::string& text)
{
    const QSignalBlocker quiet(list);
    for (int row : RowsNamed(text, list->count()))
        list->item(row)->setSelected(true);
}

void COstrelDlg::LoadSettings()
{
    settingsFile.Parse(SettingsFile().Read());
    // The controls take their values without running their handlers: no device opens, no readout but the ones
    // set here changes, no list is corrected.
    const auto setBox = [](QCheckBox* box, bool checked) {
        const QSignalBlocker quiet(box);
        box->setChecked(checked);
    };
    const auto setSlider = [this](TrackBar* slider, int position, QLabel* readout, const char* format) {
        const QSignalBlocker quiet(slider);
        slider->setValue(position);
        SetReadout(readout, format, slider->value());
    };

    setBox(useMidiBox, ReadSettingInt("useMidi", 1) == 1);
    {
        const QSignalBlocker quiet(instrumentList);
        const int row = ReadSettingInt("midiInstrument", 26);
        instrumentList->setCurrentIndex(row >= 0 && row < instrumentList->count() ? row : -1);
    }
    midiDeviceNumber = std::clamp(ReadSettingInt("midiDevice", 0), -kDeviceNumberLimit, kDeviceNumberLimit);
    setSlider(volume, ReadSettingInt("midiVolume", 127), volumeReadout, "%d");
    setBox(reverseHintsBox, ReadSettingInt("reverseHints", 0) == 1);
    setSlider(pickFlatKeys, ReadSettingInt("pickFlats", 80), flatReadout, "%d %%");
    setSlider(changeChordEvery, ReadSettingInt("changeChordEvery", 5), chordIntervalReadout, "%d s");
    setSlider(updateHintEvery, ReadSettingInt("updateHintEvery", 1), hintIntervalReadout, "%d s");
    SelectListRows(chordFlavorsList, ReadSettingString("chordFlavors", "0 1 2"));
    SelectListRows(stringsList, ReadSettingString("strings", "0 1 2"));
    SelectListRows(inversionsList, ReadSettingString("inversions", "0 1 2 3"));
    SelectListRows(rootsList, ReadSettingString("roots", "0 2 4 5 7 9 11"));
    SelectListRows(chordTonesList, ReadSettingString("chordTones", "0 1 2 3"));
    {
        QAction* listen = MenuCommand(Cmd::ListenToGuitar);
        const QSignalBlocker quiet(listen);
        listen->setChecked(ReadSettingInt(kListenKey, 0) == 1);
        listenToGuitar = listen->isChecked();
    }
}

// The keys go into what the file holds now, in the order a key-by-key save would add them, and the file is
// replaced in one step: a crash or a full disk leaves the old file whole.
void COstrelDlg::SaveSettings()
{
    ProfileFile file = SettingsFile();
    settingsFile.Parse(file.Read());
    WriteSetting("useMidi", useMidiBox->isChecked() ? "1" : "0");
    WriteSetting("midiDevice", std::to_string(midiDeviceNumber));
    WriteSetting("midiInstrument", std::to_string(instrumentList->currentIndex()));
    WriteSetting("midiVolume", std::to_string(volume->value()));
    WriteSetting("reverseHints", reverseHintsBox->isChecked() ? "1" : "0");
    WriteSetting("pickFlats", std::to_string(pickFlatKeys->value()));
    WriteSetting("changeChordEvery", std::to_string(changeChordEvery->value()));
    WriteSetting("updateHintEvery", std::to_string(updateHintEvery->value()));
    WriteSetting("chordFlavors", RowListText(SelectedRows(chordFlavorsList)));
    WriteSetting("strings", RowListText(SelectedRows(stringsList)));
    WriteSetting("inversions", RowListText(SelectedRows(inversionsList)));
    WriteSetting("roots", RowListText(SelectedRows(rootsList)));
    WriteSetting("chordTones", RowListText(SelectedRows(chordTonesList)));
    // A key of its own, written only once the item was ever ticked: a file of defaults stays as it was. While
    // there is no input to listen with, the item is off for now and the file keeps the player's choice.
    const bool listenKnown = MenuCommand(Cmd::ListenToGuitar)->isEnabled();
    if (listenKnown && (listenToGuitar || ReadSettingInt(kListenKey, -1) != -1))
        WriteSetting(kListenKey, listenToGuitar ? "1" : "0");

    file.Write(settingsFile.Text());
}
