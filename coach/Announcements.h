#pragma once

#include "practice/ChordRecord.h"

#include <array>
#include <string>
#include <vector>

// What is on show of the run, in the words a screen reader says.
struct RunSnapshot {
    int chord = 0;           // chords practised when it came
    std::string title;       // the chord symbol; empty between chords
    std::string shapeWords;  // "5th String (A), Root in Bass"
    bool listening = false;
    std::array<int, 4> marks{};            // per position, the wrong pitch marked; 0 for none
    std::array<std::string, 4> markWords;  // "4th String (D): F# (#11) heard, G wanted"
    bool found = false;
    std::string foundWords;   // "Found by ear: 2 of 3"
    std::string missingWords; // "Not heard: B, E"; empty for none
    ChordResult grade = ChordResult::Ungraded;
    std::string gradeWords; // "Graded: knew it"
};

// Options > Announce to Screen Reader: each new chord with its count, each mark, the find, the notes not heard and a
// grade, each said once: the difference between what is on show and what was said of the chord. Qt-free.
class Announcements {
public:
    // The lines to say now; none when nothing changed that is worth saying.
    std::vector<std::string> Next(const RunSnapshot& now);
    // Everything is said anew (the chord again, the item ticked again).
    void Forget() { said = {}; }

private:
    struct Said {
        int chord = -1; // none yet
        std::string title;
        std::array<int, 4> marks{};
        bool found = false;
        bool missing = false;
        ChordResult grade = ChordResult::Ungraded;
    };
    Said said;
};

// The words of the readouts beside the Stop button, for the window and the screen reader alike.
std::string FoundByEarWords(int found, int listened);
std::string GradeWords(ChordResult grade); // "Graded: knew it", "Graded: missed it"; empty otherwise
