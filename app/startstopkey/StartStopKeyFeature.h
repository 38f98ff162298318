#pragma once

#include "app/features/Feature.h"

#include <string>

class QAction;
class QMenu;
class QShortcut;

// Options > Start/Stop Key and Start/Stop Key Is: one key (what a page-turning pedal sends, Page Down unless chosen)
// starts and stops the run wherever the focus is, in the window and the practice view. Its keys: startStopKey (the
// item's tick) and startStopKeyName.
class StartStopKeyFeature : public Feature {
public:
    explicit StartStopKeyFeature(FeatureHost& host);

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    void Loaded() override;
    // Space is no shortcut (a control with the focus has its say first): the window's own keys come here after them.
    bool KeyPressed(QKeyEvent& event) override;

    // The practice view's keys.
    bool IsTheKey(int key) const;
    void StartOrStop();
    // Start/Stop Key Is: the key, by its name in the settings file.
    void Choose(const std::string& name);

private:
    FeatureHost& host;
    QShortcut* shortcut = nullptr; // enabled while the item is ticked
    QAction* item = nullptr;
    QMenu* keys = nullptr;
    std::string name; // the key's name in the settings file; empty for Page Down
};
