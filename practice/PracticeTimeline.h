#pragma once

// The per-second schedule of one chord: when its hints are revealed, when the whole chord sounds and when the
// next chord comes. Stepped once per timer tick; Step's result says what to do on that tick.
class PracticeTimeline {
public:
    enum State {
        Idle = 0,         // no run
        Showing = 1,      // chord shown, no hint yet
        Reveal = 2,       // reveal the next hint now
        BetweenHints = 3, // waiting for the next hint
        Play = 4,         // play the whole chord now
        AfterPlay = 5,    // waiting for the chord change
        NextChord = 6,    // change to the next chord now
    };

    // Ticks from the whole chord's play to the next chord.
    static constexpr int kTailTicks = 4;

    // Ticks before the first hint, between hints, from the play to the change; hints per chord, and how many of
    // them each reveal brings. Leaves the state.
    void Arm(int showTicks, int hintTicks, int tailTicks, int toneCount, int hintsPerStep = 1);

    // In time a chord lasts its beats, whatever the sliders ask: the guess takes at most half of the beats before
    // the change, and the hints share the rest, several on one beat when there are more hints than beats left.
    struct Pace {
        int showTicks = 0;
        int hintTicks = 1;
        int hintsPerStep = 1;
        bool operator==(const Pace&) const = default;
    };
    // beats 0 is the one-second timeline: the sliders' ticks as they are.
    static Pace FitInBeats(int showTicks, int hintTicks, int toneCount, int beats);
    // Starts the chord from Showing at tick 0.
    void Restart();
    // In time: the chord lasts exactly this many Steps, the last of them bringing the next chord, whatever hints or
    // play have not come by then; 0 for as long as its hints and play take.
    void FixLength(int ticks) { fixedLength = ticks; }
    State Step();
    // Ends the chord early: the ticks-th Step from now (1 or more) changes to the next chord, and none before it
    // reveals or plays.
    void EndChordAfter(int ticks);
    State GetState() const { return state; }
    // While Showing: how many Steps from now the first hint comes with.
    int StepsToFirstHint() const { return firstHintAt - tickCount + 1; }
    void Halt() { state = Idle; }

private:
    void Derive();

    int tickCount = 0;
    int showTicks = 0;
    int hintTicks = 0;
    int tailTicks = 0;
    int toneCount = 0;
    int hintsPerStep = 1;
    State state = Idle;
    int firstHintAt = 0;
    int nextHintAt = 0;
    int hintsEndAt = 0;
    int chordEndAt = 0;
    int fixedLength = 0;
};
