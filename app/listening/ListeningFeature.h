#pragma once

#include "app/InputDevices.h"
#include "app/features/Feature.h"

#include <QTimer>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QProgressBar;

// Options > Listen to Guitar and Guitar Input..., Run > Tune Guitar...: the shape the player strums is heard from
// each chord change to its first hint, with the input's level and the count of chords found beside the Stop button.
// Its keys: listenToGuitar, guitarInput. The sound server is asked for an input only once the item is ticked, now or
// in the settings: until then no recording stream shows in the desktop's mixer.
class ListeningFeature : public Feature {
public:
    ListeningFeature(FeatureHost& host, InputDevices& devices);
    ~ListeningFeature() override;

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    void Loaded() override;
    void Shown() override;
    void Painted(bool changed) override;

private:
    bool Listening() const;
    void OnListen(bool on);
    // Options > Guitar Input...: whether an input was chosen.
    bool OnGuitarInput();
    void OnTune();
    void ChooseInputToListen();
    void EnsureListener();
    void ShowItemState(const QString& state, const QString& why);
    void Disable(const QString& reason);
    void UpdateItem();
    void Start();
    void Stop();
    void OnHeard();
    void ShowLevel();
    void ShowReadout();

    FeatureHost& host;
    InputDevices& devices;
    QAction* item = nullptr;
    QLabel* found = nullptr; // "Found by ear: 2 of 3", shown while listening
    QProgressBar* level = nullptr;
    QTimer levelTimer;
    std::string input;          // the input listened to; empty for the desktop's default
    bool askForInput = false;   // the player ticked the item: no input opens Guitar Input...
    bool askedForInput = false; // ticked from there: no second time
    bool heardOnce = false;     // the input has been there: gone now is lost, not not there yet
    std::unique_ptr<GuitarListening> listener; // last: gone before anything its callback reaches
};
