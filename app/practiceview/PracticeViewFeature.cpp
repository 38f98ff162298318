/*
 * Ties a ticked menu item to at most one practice window: ticking opens it, unticking closes it,
 * and its destruction by whatever route unticks the item. The window gets closures over the host
 * for what it reads and does, and Painted passes the main window's repaints on to it. The guarded
 * pointer turns null once the window is deleted, so the code tests it before use.
 */
#include "app/practiceview/PracticeViewFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/features/FeatureMenus.h"
#include "app/practiceview/PracticeView.h"
#include "app/startstopkey/StartStopKeyFeature.h"
#include "coach/Coach.h"

#include <QAction>
#include <QScreen>

PracticeViewFeature::PracticeViewFeature(FeatureHost& featureHost)
    : host(featureHost)
{
}

// While the window is whole: the view's end unticks the item.
PracticeViewFeature::~PracticeViewFeature()
{
    delete view;
}

void PracticeViewFeature::AddMenuItems(FeatureMenus& menus)
{
    item = menus.Add(MenuPlace::RunBeside, QStringLiteral("Practice &View"), Cmd::PracticeView, true);
    item->setShortcut(QKeySequence(Qt::Key_F11));
    // Connected to triggered, not toggled: the setChecked call made when the view ends does not
    // emit it, so Open is not entered again.
    connect(item, &QAction::triggered, this, &PracticeViewFeature::Open);
}

PracticeView* PracticeViewFeature::View() const
{
    return view;
}

void PracticeViewFeature::Painted(bool)
{
    if (view)
        view->update();
}

void PracticeViewFeature::Open(bool on)
{
    if (!on) {
        // Closing also deletes the view, and its destroyed signal then unticks the item.
        if (view)
            view->close();
        return;
    }
    if (view) {
        view->activateWindow();
        return;
    }
    // Looked up at each opening. It may be null, in which case the closures below start and stop
    // the run themselves and no extra key is known.
    StartStopKeyFeature* key = host.Find<StartStopKeyFeature>();
    PracticeView::Actions actions;
    // The view scales the picture up: the denser one, whatever the screen.
    actions.read = [this] {
        PracticeViewState state;
        state.display = host.ReadDisplay(2, true);
        const RunReadouts readouts = host.Run().Readouts();
        state.count = QStringLiteral("Chords: %1").arg(readouts.count);
        if (readouts.showsFound)
            state.found = QString::fromStdString(readouts.found);
        if (readouts.showsGrade)
            state.grade = QString::fromStdString(readouts.grade);
        return state;
    };
    actions.startStop = [this, key] {
        if (key)
            key->StartOrStop();
        else if (host.Run().Running())
            host.StopRun(false);
        else
            host.StartRun();
    };
    actions.next = [this] { host.Run().NextChord(); };
    actions.again = [this] { host.Run().Again(); };
    actions.isStartStopKey = [key](int pressed) { return key && key->IsTheKey(pressed); };
    actions.grade = [this](bool knew) { host.Run().Grade(knew); };
    view = new PracticeView(std::move(actions), host.DialogParent());
    // Covers the view being closed by its own keys or by the window system, where the menu has had
    // no click.
    connect(view, &QObject::destroyed, this, [this] { item->setChecked(false); });
    // The screen's size first: without a window manager (or with one that ignores it) full screen is only a wish.
    view->setGeometry(host.DialogParent()->screen()->geometry());
    view->showFullScreen();
    view->activateWindow();
}
