/*
 * Builds one checkable menu item and ties its tick to a settings key and to the subclass's
 * Toggled. AddMenuItems has to run first, because the other methods use the item it creates.
 */
#include "app/features/TickedOption.h"

#include "app/features/SettingsTable.h"

#include <QAction>

TickedOption::TickedOption(FeatureHost& featureHost, MenuPlace menuPlace, QString itemText, int itemCommand,
                           Setting itemSetting)
    : host(featureHost)
    , place(menuPlace)
    , text(std::move(itemText))
    , command(itemCommand)
    , setting(itemSetting)
{
}

void TickedOption::AddMenuItems(FeatureMenus& menus)
{
    item = menus.Add(place, text, command, true);
    connect(item, &QAction::toggled, this, [this](bool on) { Toggled(on); });
}

void TickedOption::AddSettingRows(SettingsTable& table)
{
    table.AddItem(setting, item);
}

void TickedOption::Loaded()
{
    // AddItem restores the tick without running handlers, so a ticked item is announced here.
    if (item->isChecked())
        Toggled(true);
}

bool TickedOption::On() const
{
    return item->isChecked();
}
