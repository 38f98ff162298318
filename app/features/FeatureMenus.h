#pragma once

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;

// Where a feature's items go. Run holds what is done now, to the run or beside it; Options what stays chosen until
// unchosen, grouped as a player looks for it. Each place is a group, set off by separators, its items in the order
// the features are listed.
enum class MenuPlace {
    RunNow,    // Run, after Start and Stop: to the chord on show
    RunBeside, // Run: windows and dialogs beside the run
    Listening, // Options: the ear
    Neck,      // Options: where on the neck
    Pedals,    // Options: the foot switch and the start/stop key
    Record,    // Options: the practice record and what it drives
    Display,   // Options: how the fretboard shows and speaks
};

// The menus the features add to, built once every feature has added its items. No letter is used twice in one
// menu, and every shortcut shows beside its item: a test walks them.
class FeatureMenus {
public:
    using Register = std::function<void(int command, QAction* item)>;
    // Items are known to the window by their command numbers.
    FeatureMenus(QMenu& run, QMenu& options, Register registerCommand);

    QAction* Add(MenuPlace place, const QString& text, int command, bool checkable = false);
    // A submenu of its own (its items the feature's to add).
    QMenu* AddMenu(MenuPlace place, const QString& text);
    // Puts the groups into the menus.
    void Build();

private:
    struct Entry {
        QAction* item = nullptr;
        QMenu* menu = nullptr;
    };
    QMenu& run;
    QMenu& options;
    Register registerCommand;
    std::array<std::vector<Entry>, 7> places;
};
