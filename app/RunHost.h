#pragma once

class QWidget;

// What a feature beyond the original program may ask of the run and of the window, instead of reaching into the
// main window's class: the run's commands, and the parent for its dialogs. On the window's thread.
class RunHost {
public:
    virtual ~RunHost() = default;

    virtual bool Running() const = 0;
    virtual void StartRun() = 0;
    // withdrawChord: the chord on show leaves no trace.
    virtual void StopRun(bool withdrawChord) = 0;
    // In time, on the next beat.
    virtual void NextChord(bool byPedal) = 0;
    virtual void SameChordAgain() = 0;
    // "Knew it" for the chord on show, when grades are kept.
    virtual void KnewIt() = 0;
    // A foot switch's press begins: whether the chord on show came with it is known from here on.
    virtual void PedalPressed() = 0;
    virtual bool ChordCameByPedal() const = 0;
    virtual QWidget* DialogParent() = 0;
};
