/*
 * Adds one menu item to the Run menu and passes its trigger straight to the coach, keeping no
 * state of its own.
 */
#include "app/again/SameChordAgainFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/features/FeatureMenus.h"
#include "coach/Coach.h"

#include <QAction>

SameChordAgainFeature::SameChordAgainFeature(FeatureHost& featureHost)
    : host(featureHost)
{
}

void SameChordAgainFeature::AddMenuItems(FeatureMenus& menus)
{
    QAction* item = menus.Add(MenuPlace::RunNow, QStringLiteral("Same Chord &Again"), Cmd::Again);
    item->setShortcut(QKeySequence(Qt::Key_Backspace));
    // With this as context, the connection ends with the feature.
    connect(item, &QAction::triggered, this, [this] { host.Run().Again(); });
}
