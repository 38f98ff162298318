#pragma once

#include "practice/ChordRecord.h"
#include "practice/FocusDraw.h"
#include "practice/PracticeSession.h"

// The focus draw over every shape there is, drawing within the player's selections: the shapes keep their
// schedules while the selections change.
class FocusShapes {
public:
    FocusShapes();

    // A result of the shape at a time (seconds): a quality 0-5, as FocusDraw::Quality gives.
    void Record(const ShapeChoice& shape, double at, int quality);
    // A chord's result as the record keeps it; an ungraded one leaves the schedule as it was.
    void Record(const ChordRecord& chord);
    // A chord of the record, or one drawn while the schedule was read: a draw, and its result. Replayed in order,
    // the record gives the schedule the window had when it was written, waits and all.
    void Replay(const ChordRecord& chord);
    // The next shape within the choices (empty lists count as their first row, as the session reads them).
    ShapeChoice Next(const PracticeChoices& choices, double now, double random);

private:
    static int IndexOf(const ShapeChoice& shape);
    FocusDraw draw;
};
