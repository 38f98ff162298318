#pragma once

#include "profile/SettingKeys.h"

#include <QObject>

#include <memory>
#include <vector>

class Coach;
class FeatureMenus;
class QKeyEvent;
class QWidget;
class SettingsTable;
struct DisplayState;

// What a feature beyond the original program may ask of the window, instead of reaching into its class: the run
// (through the coach), the window's own ways to start and stop it, the repaint, and the places its widgets and
// dialogs go. On the window's thread.
class FeatureHost {
public:
    virtual ~FeatureHost() = default;

    virtual Coach& Run() = 0;
    // As the Start and Stop buttons do (a start refused says why). withdrawChord: the chord on show leaves no trace.
    virtual void StartRun() = 0;
    virtual void StopRun(bool withdrawChord) = 0;
    // What is on show is painted again, in the window and in every view of it.
    virtual void Repaint() = 0;
    // Only painted again, nothing else changed (a bar that moves).
    virtual void Redraw() = 0;
    // The display as the window paints it; for a view of its own (the practice view) at that density.
    virtual DisplayState ReadDisplay(double devicePixelRatio, bool view) = 0;
    virtual QWidget* DialogParent() = 0;
    // The client area, where a feature's readout may sit, and a control of the window's template by its number.
    virtual QWidget* ClientArea() = 0;
    virtual QWidget* Control(int number) const = 0;
    // What the one-second timer has left of its second; below 0 when it does not run.
    virtual int SecondLeftMs() const = 0;
    // The run's choices changed: the readouts say what they now count (beats or seconds).
    virtual void ChoicesChanged() = 0;

    // Another feature, for the features that work with one: nullptr when it is not listed.
    template <class F>
    F* Find() const
    {
        for (const std::unique_ptr<class Feature>& feature : Listed()) {
            if (auto* found = dynamic_cast<F*>(feature.get()))
                return found;
        }
        return nullptr;
    }

protected:
    virtual const std::vector<std::unique_ptr<class Feature>>& Listed() const = 0;
};

// One capability beyond the original program: its menu items, its settings rows, its dialogs, device and thread.
// It hears the run's events from the coach itself; the window calls these in the order they are declared.
class Feature : public QObject {
public:
    virtual ~Feature() = default;

    virtual void AddMenuItems(FeatureMenus& menus) = 0;
    virtual void AddSettingRows(SettingsTable&) {}
    // After the settings file was read.
    virtual void Loaded() {}
    // Once the window is shown: devices chosen before open, from the event loop.
    virtual void Shown() {}
    // What the feature adds to the display; view: for the practice view rather than the main window.
    virtual void AddToDisplay(DisplayState&, bool /*view*/) const {}
    // After the window was painted again: changed, after a Repaint (the screen reader hears what changed); not, after
    // a Redraw.
    virtual void Painted(bool /*changed*/) {}
    // A key the window's controls left alone; true when the feature took it.
    virtual bool KeyPressed(QKeyEvent&) { return false; }
};
