#include "practice/ChordOutcome.h"

#include "practice/FocusDraw.h"

#include <chrono>

PracticeClock PracticeClock::System()
{
    using namespace std::chrono;
    // Lengths come from the steady clock, so setting the system's time during a chord does not
    // distort findMs.
    return {[] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); },
            [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }};
}

ChordOutcome::ChordOutcome(PracticeClock practiceClock)
    : clock(std::move(practiceClock))
{
}

void ChordOutcome::SetListening(bool on)
{
    listening = on;
    if (!on)
        ClearHearing();
}

void ChordOutcome::ClearHearing()
{
    heard = {};
    marks = {};
    pendingMarks = {};
    foundAway = 0;
    playedAway = 0;
}

void ChordOutcome::Begin(const ChordStart& start)
{
    record = start.shape;
    record.shownAt = clock.wallMs();
    record.result = ChordResult::Ungraded;
    record.findMs = -1;
    wanted = start.wanted;
    twelveAway = start.twelveAway;
    twelveAwayInRegion = start.twelveAwayInRegion;
    beganSteadyMs = clock.steadyMs();
    onShow = true;
    guessOver = false;
    audioCame = false;
    heardAudioMs = 0;
    countedListened = false;
    countedFound = false;
    foundByEar = false;
    graded = false;
    ClearHearing();
}

// Counted once per chord, when sound first comes: found is never more than listened.
void ChordOutcome::Listened()
{
    audioCame = true;
    if (!countedListened) {
        countedListened = true;
        ++chordsListened;
    }
}

bool ChordOutcome::Hear(const HeardNow& now)
{
    if (!listening || !InGuessTime() || Found() || now.audioMs <= 0)
        return false;
    Listened();
    heard = now.heard;
    heardAudioMs = now.audioMs;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (now.misplayed[i] != pendingMarks[i]) {
            pendingMarks[i] = now.misplayed[i];
            pendingSinceMs[i] = now.audioMs;
        }
        marks[i] = pendingMarks[i] != 0 && now.audioMs - pendingSinceMs[i] >= kMarkHoldMs ? pendingMarks[i] : 0;
    }
    const bool heardAway = now.foundTwelveAway && twelveAway != 0 && !now.found;
    if (heardAway && !twelveAwayInRegion) {
        // Right, but an octave off as a whole: the player is told where, not shown four wrong notes.
        playedAway = twelveAway;
        marks = {};
        pendingMarks = {};
        return false;
    }
    if (!now.found && !heardAway)
        return false;
    foundAway = heardAway ? twelveAway : 0;
    playedAway = 0;
    marks = {};
    pendingMarks = {};
    foundByEar = true;
    if (!graded)
        record.result = ChordResult::Found;
    record.findMs = clock.steadyMs() - beganSteadyMs;
    ++chordsFound;
    countedFound = true;
    guessOver = true; // nothing more to listen for
    return true;
}

void ChordOutcome::Grade(bool knew)
{
    if (!onShow)
        return;
    graded = true;
    record.result = knew ? ChordResult::Knew : ChordResult::Missed;
    // Without the ear's find, the moment "knew it" is pressed is how quickly the shape came: within the guess time
    // as a find's time, after it as found late. The first press counts; "missed it" has no time.
    if (!foundByEar)
        record.findMs = knew ? (record.findMs >= 0 ? record.findMs : clock.steadyMs() - beganSteadyMs) : -1;
}

void ChordOutcome::EndGuessTime()
{
    // Makes a second call harmless, as when End follows, and keeps the marks cleared after a find.
    if (!InGuessTime())
        return;
    guessOver = true;
    // The last word on a wrong pitch: what held at the end, if not only for a moment.
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i] = heardAudioMs - pendingSinceMs[i] >= kLastMarkHoldMs ? pendingMarks[i] : 0;
    if (listening && audioCame && record.result == ChordResult::Ungraded)
        record.result = ChordResult::NotFound;
}

bool ChordOutcome::Strummed() const
{
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] || pendingMarks[i] != 0)
            return true;
    }
    return foundByEar || playedAway != 0;
}

std::array<bool, 4> ChordOutcome::Missing() const
{
    std::array<bool, 4> missing{};
    if (!listening || !audioCame || !guessOver || Found())
        return missing;
    for (std::size_t i = 0; i < missing.size(); ++i)
        missing[i] = wanted[i] && !heard[i] && marks[i] == 0;
    return missing;
}

std::optional<ChordRecord> ChordOutcome::End()
{
    if (!onShow)
        return std::nullopt;
    // Moved on within the guess time before anything was played: the input's quiet is no strum not found.
    if (InGuessTime() && !Strummed()) {
        chordsListened -= countedListened;
        countedListened = false;
        audioCame = false;
    }
    EndGuessTime();
    onShow = false;
    return record;
}

void ChordOutcome::Withdraw()
{
    if (!onShow)
        return;
    // The flags subtract as 0 or 1; ClearCounts resets them too, so the totals cannot drop below
    // zero here.
    chordsListened -= countedListened;
    chordsFound -= countedFound;
    onShow = false;
    ClearHearing();
}

void ChordOutcome::ClearCounts()
{
    chordsFound = 0;
    chordsListened = 0;
    countedListened = false; // the chord on show counts afresh once heard again
    countedFound = false;
}

std::optional<int> ChordOutcome::ScheduleQuality(const ChordRecord& chord)
{
    if (chord.result == ChordResult::Ungraded)
        return std::nullopt;
    // Found after 3000 ms of a 10 s guess time is a share of 0.3, quality 5; NotFound and Missed
    // give 1.
    return FocusDraw::Quality(IsKnown(chord.result), chord.findMs, chord.guessSeconds);
}
