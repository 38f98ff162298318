#pragma once

#include "app/features/Feature.h"
#include "app/features/FeatureMenus.h"

#include <QString>

class QAction;

// A feature that is one ticked item of the menus and its key: written once ever ticked. Toggled runs when the
// player ticks or unticks it and once the settings are read (with what they say).
class TickedOption : public Feature {
public:
    TickedOption(FeatureHost& host, MenuPlace place, QString text, int command, Setting setting);

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    void Loaded() override;
    bool On() const;
    QAction* Item() const { return item; }

protected:
    virtual void Toggled(bool on) = 0;
    FeatureHost& host;

private:
    MenuPlace place;
    QString text;
    int command;
    Setting setting;
    QAction* item = nullptr;
};
