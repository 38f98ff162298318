#pragma once

#include "app/RunHost.h"
#include "profile/SettingKeys.h"

#include <QObject>

#include <optional>
#include <string>

class QAction;
class QMenu;
class QShortcut;
class QWidget;

// Options > Start/Stop Key and Start/Stop Key Is: one key (what a page-turning pedal sends, Page Down unless chosen)
// starts and stops the run wherever the focus is, in the window and the practice view. It owns its two items and
// the startStopKeyName key (the item's own tick is kept as the menus' items are); it reaches the run through the host.
class StartStopKeyFeature : public QObject {
    Q_OBJECT
public:
    StartStopKeyFeature(RunHost& host, QWidget& window);

    void AddMenuItems(QMenu& menu);
    // The ticked item.
    QAction* Item() const { return item; }

    static bool Owns(Setting setting) { return setting == Setting::StartStopKeyName; }
    void Read(Setting setting, const std::string& text);
    std::optional<std::string> Written(Setting setting, bool inFile) const;
    // After the settings are read, with the item ticked or not as they say.
    void Loaded();

    // Space is no shortcut (a control with the focus has its say first): the window asks here after them.
    bool SpaceStartsAndStops() const;
    // The practice view's keys.
    bool IsTheKey(int key) const;
    void StartOrStop();
    // Start/Stop Key Is: the key, by its name in the settings file.
    void Choose(const std::string& name);

private:
    RunHost& host;
    QShortcut* shortcut = nullptr; // enabled while the item is ticked
    QAction* item = nullptr;
    QMenu* keys = nullptr;
    std::string name; // the key's name in the settings file; empty for Page Down
};
