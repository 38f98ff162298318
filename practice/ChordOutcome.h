#pragma once

#include "practice/ChordRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The clocks a chord's times are read from: milliseconds since the Unix epoch, and a steady clock for lengths.
struct PracticeClock {
    std::function<std::int64_t()> wallMs;
    std::function<std::int64_t()> steadyMs;
    static PracticeClock System();
};

// What the listener says of the chord on show since its change.
struct HeardNow {
    std::array<bool, 4> heard{};    // per voicing position
    bool found = false;             // every wanted note heard together
    std::array<int, 4> misplayed{}; // per position, the pitch heard in its place; 0 for none
    std::int64_t audioMs = 0;       // how much of the input's sound was listened to since the change
    bool foundTwelveAway = false;   // the whole shape heard twelve frets from where it is shown
};

// A chord as it comes on show.
struct ChordStart {
    ChordRecord shape;            // shape, root as spelled and the times in force; its result is the outcome's
    std::array<bool, 4> wanted{}; // per voicing position, the tone is ticked
    // The same shape twelve frets up (12) or down (-12) on the neck, 0 for none; and whether the fret region holds
    // it, so that it counts as found there, or is a slip of the whole chord.
    int twelveAway = 0;
    bool twelveAwayInRegion = false;
};

// What happened to one chord and to the run so far: the notes heard, the wrong ones marked and the ones missing,
// whether it was found by ear, graded by the player or neither, what the record keeps and what the focus
// schedule learns. Fed with events (the chord's start, what the listener hears, grades, the end of the guess time,
// the chord's end); the window paints what it says, the record and the schedule take its result.
//
// A chord is listened to only when sound came from the input during its guess time: with the input lost, or the
// sound server gone, it stays ungraded, and it counts in neither figure of "found by ear". So does a chord moved on
// from within its guess time before anything was played.
class ChordOutcome {
public:
    // A mark is shown once its pitch has held for this much sound: a right strum passes through a wrong-looking
    // spectrum now and then before it is found.
    static constexpr std::int64_t kMarkHoldMs = 500;
    // At the end of the guess time, a pitch that has held at least this long is shown: it will not change now.
    static constexpr std::int64_t kLastMarkHoldMs = 250;

    explicit ChordOutcome(PracticeClock clock = PracticeClock::System());

    // Listen to Guitar is ticked (whatever its input does). Turned off, what was heard of the chord goes.
    void SetListening(bool on);
    bool Listening() const { return listening; }

    void Begin(const ChordStart& start);
    // What the listener heard now; ignored outside the guess time or while not listening. True when the chord
    // was found by this hearing.
    bool Hear(const HeardNow& now);
    // The player's own grade while the chord is on show. Listening, it overrules the ear (a noisy room, a slip the
    // player knows was right): the result is the grade, and the record keeps the ear's find time, if any.
    void Grade(bool knew);
    void EndGuessTime();
    // The chord's end: its record, and it counts in the run's figures. Nothing when no chord is on show.
    std::optional<ChordRecord> End();
    // The chord on show ends without a trace: a foot switch's press that became a hold to stop.
    void Withdraw();
    void ClearCounts();

    bool OnShow() const { return onShow; }
    bool InGuessTime() const { return onShow && !guessOver; }
    // Per position: heard (a ring), a wrong pitch in its place (a mark; 0 for none), not heard at all once the
    // guess time is over (a dashed ring). Empty while not listening.
    const std::array<bool, 4>& Heard() const { return heard; }
    const std::array<int, 4>& Marks() const { return marks; }
    std::array<bool, 4> Missing() const;
    // Found by ear, whatever the grade.
    bool Found() const { return foundByEar; }
    // Where the same shape lies twelve frets away (12, -12), listened for too; 0 for none.
    int TwelveAway() const { return twelveAway; }
    // Found at the shape's other place on the neck: 12 frets up or -12 down; 0 where shown, or not found.
    int FoundTwelveAway() const { return foundAway; }
    // The whole shape heard twelve frets from where it is wanted, where the region holds no place for it: 12 or -12;
    // 0 for none.
    int PlayedTwelveAway() const { return playedAway; }
    bool Graded() const { return graded; }
    ChordResult Result() const { return record.result; }
    int ChordsFound() const { return chordsFound; }
    int ChordsListened() const { return chordsListened; }

    // What a chord's result says to the focus schedule (SM-2's quality, 1-5); nothing when ungraded.
    static std::optional<int> ScheduleQuality(const ChordRecord& record);

private:
    void Listened();
    void ClearHearing();
    // Something was played for this chord: a note heard, a wrong pitch, the shape found.
    bool Strummed() const;

    PracticeClock clock;
    bool listening = false;
    bool onShow = false;
    bool guessOver = false;
    bool audioCame = false; // sound came for this chord: it is graded at the end of the guess time
    bool countedListened = false;
    bool countedFound = false;
    bool foundByEar = false;
    bool graded = false;
    int twelveAway = 0;
    bool twelveAwayInRegion = false;
    int foundAway = 0;
    int playedAway = 0;
    std::int64_t beganSteadyMs = 0;
    ChordRecord record;
    std::array<bool, 4> wanted{};
    std::array<bool, 4> heard{};
    std::array<int, 4> marks{};
    std::array<int, 4> pendingMarks{};
    std::array<std::int64_t, 4> pendingSinceMs{};
    std::int64_t heardAudioMs = 0; // the sound listened to at the last hearing
    int chordsFound = 0;
    int chordsListened = 0;
};
