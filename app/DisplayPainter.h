#pragma once

#include "practice/HintSlot.h"
#include "theory/ChordFamily.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QSize;

// What the upper half of the main window shows: read by the paint, owned by the window.
struct DisplayState {
    QImage picture;
    HintSlots slots{};
    // Notes heard from the player's guitar, drawn as rings where their dots go; empty slots are not heard.
    HintSlots heard{};
    // What sounded in the place of a wanted note, at that pitch's place on its string: a mark with its name.
    HintSlots misplayed{};
    // Wanted notes not heard by the end of the guess time: a dashed ring where their dots go.
    HintSlots missing{};
    QString chordTitle;
    QString stringSetLabel;
    QString outerToneText;
    ChordFamily legendFamily = SeventhFamily;
    // The chord on show was found by ear: the chord box says so with a frame of its own.
    bool found = false;
    // The chord texts and the legend labels: the palette's window text, so a dark desktop theme keeps them legible.
    QColor text = Qt::black;
    // Options > Guess Time Countdown: the share of the guess time left, 1 to 0; below 0 for no bar.
    double guessLeft = -1;
    // Options > Left-Handed Fretboard: the picture mirrored, the nut on the right.
    bool leftHanded = false;
    // Options > Fret Numbers: each fret's number under the fretboard.
    bool fretNumbers = false;
    // Run > Progressions...: where the run is in the progression, "ii-V-I in Bb, 2 of 3"; empty for none.
    QString progressionPlace;
};

// Paints the fretboard picture centred at the top, the three text boxes, the revealed notes in slot order and
// the colour legend, on a client area of the given size.
void PaintDisplay(QPainter& painter, const QSize& client, const DisplayState& state);
// The countdown of the guess time, a bar across the rectangle from the left, as long as the share left.
void PaintCountdown(QPainter& painter, const QRectF& across, double left, const QColor& colour);
// The fretboard picture and what lies on it: rings, dots and marks (the part the practice view scales).
void PaintFretboard(QPainter& painter, const QSize& client, const DisplayState& state);
// Options > Fret Numbers: 1 to 17 under the picture, each centred on its fret's dots, in this many pixels.
inline constexpr int kFretNumberPixels = 9;
void PaintFretNumbers(QPainter& painter, const QSize& client, bool leftHanded, const QColor& colour);
// One heard note: a ring in its tone's colour around the place of its dot.
void PaintHeardRing(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded = false);
// A pitch played in a wanted note's place: a white square, turned as a diamond, edged in red, with its name.
void PaintMisplayedMark(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded = false);
// A wanted note not heard: a dashed ring around the place of its dot.
void PaintMissingRing(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded = false);
// One revealed note: a 24-pixel dot in its tone's colour with its name centred on it, black.
void PaintHintDot(QPainter& painter, const QSize& client, const HintSlot& slot, bool leftHanded = false);

// "Times Roman" at a point size, or the nearest Times-like serif installed.
QFont TimesFont(int points);
// Left edge of the picture: (client width - 800) / 2, truncated toward zero.
int PictureLeft(int clientWidth);
