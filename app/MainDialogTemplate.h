#pragma once

#include "app/DialogTemplate.h"

#include <array>

// Control numbers of the main window.
namespace Ctl {
inline constexpr int Start = 1001;
inline constexpr int Stop = 1002;
inline constexpr int UseMidi = 1003;
inline constexpr int Instrument = 1005;
inline constexpr int Volume = 1006;
inline constexpr int TuneLoE = 1007; // ..1012 for the six strings
inline constexpr int ChordFlavors = 1013;
inline constexpr int Strings = 1014;
inline constexpr int Inversions = 1015;
inline constexpr int Roots = 1016;
inline constexpr int ChordTones = 1017;
inline constexpr int ReverseHints = 1018;
inline constexpr int PickFlatKeys = 1019;
inline constexpr int ChangeChordEvery = 1020;
inline constexpr int UpdateHintEvery = 1021;
inline constexpr int VolumeReadout = 1022;
inline constexpr int FlatReadout = 1023;
inline constexpr int ChordIntervalReadout = 1024;
inline constexpr int HintIntervalReadout = 1025;
inline constexpr int CounterReadout = 1028;
inline constexpr int StopwatchReadout = 1029;
inline constexpr int Clear = 1032;
} // namespace Ctl

// Menu command numbers; Start and Stop share theirs with the buttons.
namespace Cmd {
inline constexpr int Exit = 32771;
inline constexpr int About = 32772;
inline constexpr int Help = 32773;
inline constexpr int SelectMidiDevice = 32774;
// Options > Listen to Guitar: hear the shape the player strums while the chord waits for its first hint.
inline constexpr int ListenToGuitar = 32775;
// Options > Start/Stop Key: one key starts and stops a run wherever the focus is (a foot pedal that types it, say).
inline constexpr int StartStopKey = 32776;
// Options > Next Chord When Found: a chord heard by ear shows its dots for a moment, then the run moves on.
inline constexpr int NextChordWhenFound = 32777;
// Options > Guitar Input...: which audio input listening records.
inline constexpr int GuitarInput = 32778;
// Options > Foot Switch...: a MIDI input port whose pedal or notes start, stop and move the run on.
inline constexpr int FootSwitch = 32779;
// Options > Keep Practice History: every chord of a run written to the practice record.
inline constexpr int KeepHistory = 32780;
// Options > Focus on Weak Shapes: the next shape by a spaced-repetition schedule, within the selections.
inline constexpr int FocusWeakShapes = 32781;
// Run > Progress...: the practice record's shapes, trend, last run and weakest shapes.
inline constexpr int Progress = 32782;
// Run > Practice View (F11): the chord on show in a window of its own, full screen, to read from the music stand.
inline constexpr int PracticeView = 32783;
// Options > Guess Time Countdown: a thin bar under the chord box empties as the guess time runs out.
inline constexpr int GuessCountdown = 32784;
// Options > Left-Handed Fretboard: the fretboard mirrored, the nut on the right, in the window and the practice view.
inline constexpr int LeftHanded = 32785;
// Run > Same Chord Again (Backspace): the chord on show from its start, counted once.
inline constexpr int Again = 32786;
// Run > Tune Guitar...: the nearest string and its cents off, from the guitar input.
inline constexpr int TuneGuitar = 32787;
// Options > Announce to Screen Reader: a new chord, a find, a mark, a grade and the counts spoken as they happen.
inline constexpr int Announce = 32788;
// Run > Progressions...: the run follows a progression, each chord the shape nearest the one before.
inline constexpr int Progressions = 32789;
// Run > I Knew It (F7), I Missed It (F8): the player's grade of the chord on show, when not listening.
inline constexpr int KnewIt = 32790;
inline constexpr int MissedIt = 32791;
// Options > Fret Region...: the frets every chord is shown within, drawn or led.
inline constexpr int FretRegion = 32792;
// Options > Fret Numbers: the frets' numbers under the fretboard (always in the practice view).
inline constexpr int FretNumbers = 32793;
// Options > All String Sets: the Strings list has drop-2 from the low E, drop-3 from the A and drop-2&4 too.
inline constexpr int AllStringSets = 32794;
inline constexpr int Start = 1001;
inline constexpr int Stop = 1002;
// The About item of the client area's context menu, standing in for the system menu's.
inline constexpr int SysAbout = 16;
} // namespace Cmd

// Template 102: 552 x 295 dialog units, the controls in template (and tab) order.
inline constexpr int kMainDialogWidth = 552;
inline constexpr int kMainDialogHeight = 295;
extern const std::array<ControlTemplate, 44> kMainDialogTemplate;

// Template 100, the About box.
inline constexpr int kAboutDialogWidth = 237;
inline constexpr int kAboutDialogHeight = 95;

// String 101: the About item added to the window's menu.
inline constexpr const char* kAboutMenuText = "&About Ostrel...";
