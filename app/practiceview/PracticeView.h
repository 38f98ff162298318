#pragma once

#include "app/DisplayPainter.h"

#include <QRect>
#include <QWidget>

#include <functional>

class QSize;

// What the practice view shows: the chord on show as the main window paints it, and the counts under it.
struct PracticeViewState {
    DisplayState display;
    QString count; // "Chords: 12"
    QString found; // "Found by ear: 3 of 4" while listening; empty otherwise
    QString grade; // the grade keys or the chord's grade, when grading by hand; empty otherwise
};

// Where the view puts each part, for a window of the given size: the chord symbol a sixth of its height, the
// fretboard as wide as fits beneath it, in its own proportions.
struct PracticeViewLayout {
    QRect title;
    QRect subtitle;
    QRect fretboard; // the main window's picture and its top margin, scaled
    QRect counts;
    double scale = 1; // of the main window's fretboard
    int titlePixels = 0;
    int textPixels = 0;
};
PracticeViewLayout LayOutPracticeView(const QSize& view);
void PaintPracticeView(QPainter& painter, const QSize& view, const PracticeViewState& state);

// Run > Practice View (F11): a window of its own, full screen, that a player reads from the music stand. It paints
// what the main window reads for it and hands the keys it knows back: Start/Stop (Space, or the Start/Stop key),
// the next chord (the right arrow), the same chord again (the left arrow or Backspace), the grade keys; Escape or F11
// closes it, the main window goes on behind it.
class PracticeView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<PracticeViewState()> read;
        std::function<void()> startStop;
        std::function<void()> next;
        std::function<void()> again;
        std::function<void(bool knew)> grade;
        // The main window's Start/Stop key, when ticked: the pedal that sends it works in the view too, before
        // what the view's own keys do.
        std::function<bool(int key)> isStartStopKey;
    };
    PracticeView(Actions actions, QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Actions actions;
};
