#pragma once

#include <cstdint>
#include <string>

// How the guess time of one chord ended.
enum class ChordResult {
    Ungraded = 0, // no listening with sound to hear, and no grade given
    Found = 1,    // heard by ear
    NotFound = 2, // listened to, not heard
    Knew = 3,     // graded by the player: knew it
    Missed = 4,   // graded by the player: missed it
};

// Found by ear, or "knew it".
inline bool IsKnown(ChordResult result)
{
    return result == ChordResult::Found || result == ChordResult::Knew;
}

// One chord of a practice run, as the practice record keeps it.
struct ChordRecord {
    std::int64_t shownAt = 0; // milliseconds since the Unix epoch
    std::string root;         // as spelled on screen, such as "Eb"
    int flavor = 0;           // row of the flavor table
    int stringSet = 0;        // the string set (kStringSets): 0 drop-3 from the 6th, 1 and 2 drop-2 from the 5th and 4th
    int inversion = 0;        // 0..3
    int guessSeconds = 0;     // the guess time in force
    int hintSeconds = 0;      // the time between hints in force
    ChordResult result = ChordResult::Ungraded;
    std::int64_t findMs = -1; // from the chord change to the find by ear; -1 when not found by ear
    // In a progression, the chord before this one on the same bass string: the change practised. Empty root for none.
    std::string previousRoot;
    int previousFlavor = -1;
    int previousInversion = -1;

    bool operator==(const ChordRecord&) const = default;
};
