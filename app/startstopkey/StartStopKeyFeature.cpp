#include "app/startstopkey/StartStopKeyFeature.h"

#include "app/startstopkey/StartStopKeys.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QShortcut>

StartStopKeyFeature::StartStopKeyFeature(RunHost& runHost, QWidget& window)
    : host(runHost)
    , shortcut(new QShortcut(QKeySequence(Qt::Key_PageDown), &window))
{
    // Off, the key is the focused control's, as always.
    shortcut->setEnabled(false);
    connect(shortcut, &QShortcut::activated, this, &StartStopKeyFeature::StartOrStop);
}

void StartStopKeyFeature::AddMenuItems(QMenu& menu)
{
    item = menu.addAction(QStringLiteral("Start/Stop &Key: Page Down"));
    item->setCheckable(true);
    connect(item, &QAction::toggled, shortcut, &QShortcut::setEnabled);
    // What page-turning pedals and keyboards send. Choosing one is choosing to use it.
    keys = menu.addMenu(QStringLiteral("Start/Stop Key I&s"));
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

void StartStopKeyFeature::Read(Setting, const std::string& text)
{
    Choose(text);
}

// Written only once chosen, as the menus' items are.
std::optional<std::string> StartStopKeyFeature::Written(Setting, bool inFile) const
{
    if (name.empty() && !inFile)
        return std::nullopt;
    return name;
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

bool StartStopKeyFeature::SpaceStartsAndStops() const
{
    return item->isChecked() && name == "Space";
}

bool StartStopKeyFeature::IsTheKey(int key) const
{
    return item->isChecked() && StartStopKeyNamed(name).key == key;
}

void StartStopKeyFeature::StartOrStop()
{
    if (host.Running())
        host.StopRun(false);
    else
        host.StartRun();
}
