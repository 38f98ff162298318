#pragma once

#include "app/DeviceThread.h"
#include "app/InputDevices.h"
#include "app/features/Feature.h"
#include "coach/PedalGestures.h"
#include "profile/SettingKeys.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FootSwitchWatch;
class QAction;
class QInputDialog;
class QMenu;

// Options > Foot Switch... and Foot Switch Actions: a MIDI input port whose sustain pedal or keys start the run,
// move it on and, held down for a second, stop it, each gesture as the player chose. It owns its menu items, its
// settings keys (footSwitch and the three gestures'), its dialog and the thread that watches the port; it reaches the
// run through the host. The MIDI server is asked off the window's thread: a hung one (JACK stopped) freezes nothing.
class FootSwitchFeature : public Feature {
public:
    FootSwitchFeature(FeatureHost& host, InputDevices& devices);
    ~FootSwitchFeature() override;

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    // Once the window is shown: the port chosen before is watched.
    void Shown() override;

    // What the foot switch does, as the watch tells it (public for the tests that press without a pedal).
    void OnPedal(PedalEvent event);
    // Foot Switch Actions: what a gesture does, by the action's name in the settings file.
    void ChoosePedalAction(PedalGesture gesture, const std::string& name);

private:
    void OnChoose();
    void OnMidiInputsListed(const std::vector<std::string>& ports);
    QString Label() const;
    void Fill(QInputDialog& dialog) const;
    void ShowDialog();
    void ShowState(bool connected, const QString& reason);
    void OnHeld();
    void Do(PedalAction action);

    InputDevices& devices;
    FeatureHost& host;
    QAction* item = nullptr;
    std::array<QMenu*, 3> actionMenus{};
    std::string port; // the MIDI input port whose pedal starts and stops; empty for none
    PedalGestures gestures;
    QTimer held; // a press held this long does the hold's action
    bool listing = false;                       // the ports are being listed for the dialog
    bool asked = false;                         // its dialog waits for the listing
    std::vector<std::string> knownInputs;       // as last listed
    QPointer<QInputDialog> dialog;              // while open
    std::unique_ptr<FootSwitchWatch> watch;     // while a port is chosen
    DeviceThread lister;                        // last: joined before what it delivers to goes
};
