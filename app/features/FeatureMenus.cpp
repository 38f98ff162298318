/*
 * Gathers the features' items and submenus by place, then fills the two menus from them. Add and
 * AddMenu only create an entry and remember it; Build puts the entries in, so it has to run after
 * the last of them, and an entry added later stays out of the menus.
 */
#include "app/features/FeatureMenus.h"

#include <QAction>
#include <QMenu>

FeatureMenus::FeatureMenus(QMenu& runMenu, QMenu& optionsMenu, Register onCommand)
    : run(runMenu)
    , options(optionsMenu)
    , registerCommand(std::move(onCommand))
{
}

QAction* FeatureMenus::Add(MenuPlace place, const QString& text, int command, bool checkable)
{
    const bool inRun = place == MenuPlace::RunNow || place == MenuPlace::RunBeside;
    // The menu as parent owns the item but does not show it; that takes addAction in Build.
    auto* item = new QAction(text, inRun ? &run : &options);
    item->setData(command);
    item->setCheckable(checkable);
    places[static_cast<std::size_t>(place)].push_back(Entry{item, nullptr});
    registerCommand(command, item);
    return item;
}

QMenu* FeatureMenus::AddMenu(MenuPlace place, const QString& text)
{
    const bool inRun = place == MenuPlace::RunNow || place == MenuPlace::RunBeside;
    auto* menu = new QMenu(text, inRun ? &run : &options);
    places[static_cast<std::size_t>(place)].push_back(Entry{nullptr, menu});
    return menu;
}

void FeatureMenus::Build()
{
    for (std::size_t place = 0; place < places.size(); ++place) {
        if (places[place].empty())
            continue;
        // Rests on the order of MenuPlace: 0 and 1 go to Run, 2 to 6 to Options. A new place must
        // keep the Run ones first and enlarge the array.
        QMenu& menu = place <= static_cast<std::size_t>(MenuPlace::RunBeside) ? run : options;
        // The first group in an empty menu gets no separator above it.
        if (!menu.isEmpty())
            menu.addSeparator();
        for (const Entry& entry : places[place]) {
            if (entry.item)
                menu.addAction(entry.item);
            else
                menu.addMenu(entry.menu);
        }
    }
    // A disabled item shows why when pointed at; only items given a tooltip of their own show one.
    run.setToolTipsVisible(true);
    options.setToolTipsVisible(true);
}
