#include "app/startstopkey/StartStopKeyFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/features/FeatureMenus.h"
#include "app/features/SettingsTable.h"
#include "app/startstopkey/StartStopKeys.h"
#include "coach/Coach.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

StartStopKeyFeature::StartStopKeyFeature(FeatureHost& featureHost)
    : host(featureHost)
    , shortcut(new QShortcut(QKeySequence(Qt::Key_PageDown), featureHost.DialogParent()))
{
    // Off, the key is the focused control's, as always.
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this, &StartStopKeyFeature::StartOrStop);
}

void StartStopKeyFeature::AddMenuItems(FeatureMenus& menus)
{
    item = menus.Add(MenuPlace::Pedals, QStringLiteral("Start/Stop &Key: Page Down"), Cmd::StartStopKey, true);
    connect(item, &QAction::toggled, shortcut, &QShortcut::setEnabled);
    // What page-turning pedals and keyboards send. Choosing one is choosing to use it.
    keys = menus.AddMenu(MenuPlace::Pedals, QStringLiteral("Start/Stop Key I&s"));
    auto* group = new QActionGroup(keys);
    for (const StartStopKeyChoice& choice : kStartStopKeys) {
        QAction* action = keys->addAction(QString::fromUtf8(choice.text));
        action->setCheckable(true);
        action->setData(QString::fromUtf8(choice.name));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, chosen = std::string(choice.name)] {
            Choose(chosen);
            item->setChecked(true);
        });
    }
    Choose({});
}

void StartStopKeyFeature::AddSettingRows(SettingsTable& table)
{
    table.AddItem(Setting::StartStopKey, item);
    // Written only once chosen, as the menus' items are.
    table.Add(SettingRow{Setting::StartStopKeyName, [this](const SettingValue& value) { Choose(value.Text()); },
                         [this](const SettingValue& value) -> std::optional<std::string> {
                             if (name.empty() && !value.InFile())
                                 return std::nullopt;
                             return name;
                         }});
}

void StartStopKeyFeature::Loaded()
{
    shortcut->setEnabled(item->isChecked());
}

// The item names the key; Space is taken in the window's own key handling, where a control with the focus has had
// its say, and no shortcut takes it from them.
void StartStopKeyFeature::Choose(const std::string& chosen)
{
    const StartStopKeyChoice& choice = StartStopKeyNamed(chosen);
    name = chosen.empty() || choice.name != chosen ? std::string() : chosen;
    item->setText(QStringLiteral("Start/Stop &Key: %1").arg(QString::fromUtf8(choice.text)));
    shortcut->setKey(choice.key == Qt::Key_Space ? QKeySequence() : QKeySequence(choice.key));
    for (QAction* action : keys->actions())
        action->setChecked(action->data().toString() == QString::fromUtf8(choice.name));
}

bool StartStopKeyFeature::KeyPressed(QKeyEvent& event)
{
    // The keypad's keys carry its flag.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() != Qt::Key_Space || modifiers != Qt::NoModifier || !item->isChecked() || name != "Space")
        return false;
    StartOrStop();
    return true;
}

bool StartStopKeyFeature::IsTheKey(int key) const
{
    return item->isChecked() && StartStopKeyNamed(name).key == key;
}

void StartStopKeyFeature::StartOrStop()
{
    if (host.Run().Running())
        host.StopRun(false);
    else
        host.StartRun();
}
