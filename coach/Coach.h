#pragma once

#include "coach/Announcements.h"
#include "coach/BeatGrid.h"
#include "coach/FocusSchedule.h"
#include "coach/RunPorts.h"
#include "practice/PracticeSession.h"
#include "practice/ProgressionRun.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// In time: the tempo, the beats a chord lasts, and the metronome's click.
struct InTimeChoice {
    bool on = false;
    int bpm = 100;
    int beatsPerChord = 4;
    bool click = false;
    int clickVolume = 100; // the accented click's velocity; the others' three quarters of it
};

// What happened to the run, told to its listeners on the run's thread.
enum class RunEvent {
    Started,    // a run began; its first chord's ChordShown follows
    Stopped,
    ChordShown, // a new chord is on show and its guess time begins
    ChordAgain, // the chord on show comes again from its start (its ChordShown follows): said anew
    GuessOver,  // the first hint came: the program's own notes start
    Changed,    // what is on show changed otherwise (heard, graded, a choice): to be painted again
};

// The readouts beside the Stop button.
struct RunReadouts {
    int count = 0;
    bool showsFound = false; // listening, and no grade in its place
    std::string found;       // "Found by ear: 2 of 3"
    bool showsGrade = false; // the record is kept and no ear decides, or the player overruled it
    std::string grade;       // the grade keys, or the chord's grade
};

// Whether a run can be what a choice says: refused (why), or with keys left out (which, to be confirmed).
struct RunVerdict {
    std::string refused;
    std::string leftOut;
};

// The run as a whole: the practice session, the progression it follows, the beat grid of a run in time and every
// rule where they meet the ear, the grades, the record and the focus schedule. Commands come in on the run's thread
// (the window's); the beats come on the beat source's thread, and only the click is sounded there; everything else
// moves onto the run's thread first. What happened goes out as events; what is on show is read from it. Qt-free.
class Coach {
public:
    using Listener = std::function<void(RunEvent)>;
    using Recorder = std::function<void(const ChordRecord&)>;
    // The lists' choices, read for every chord; the progression's region and the beats are the coach's own.
    using ListsReader = std::function<PracticeChoices()>;

    Coach(ListsReader readLists, RandomSource& random, RunVoice& voice, BeatSource& beats, ToRunThread toRunThread,
          PracticeClock clock = PracticeClock::System());
    ~Coach();
    Coach(const Coach&) = delete;
    Coach& operator=(const Coach&) = delete;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    // Every chord that ended, once, after the focus schedule has learnt from it.
    void SetRecorder(Recorder recorder) { record = std::move(recorder); }

    // Choices that stay set between runs.
    void SetInTime(const InTimeChoice& choice);
    const InTimeChoice& InTime() const { return inTime; }
    bool InTimeOn() const { return inTime.on; }
    int BeatMs() const;
    // A progression followed (from the next chord, led on the lists' string set and first inversion), or the draws.
    void SetProgression(bool follow, const ProgressionChoices& choices);
    bool Follows() const { return follow; }
    const ProgressionChoices& Progression() const { return progression; }
    // The frets every chord is shown within.
    void SetRegion(FretRegion region) { progression.region = region; }
    const FretRegion& Region() const { return progression.region; }
    // The choice led on the lists' string set and first inversion, as a run leads it.
    ProgressionChoices OnTheLists(const ProgressionChoices& choices) const;
    // Whether a run could follow this choice on the lists as they are.
    RunVerdict Judge(bool follow, const ProgressionChoices& choices) const;
    // Prepares the progression for the next chord: false with the refusal when it has no place (then chords are drawn).
    bool PrepareProgression(std::string& refused);
    void SetNextWhenFound(bool on) { nextWhenFound = on; }
    // Listen to Guitar is ticked (whatever its input does).
    void SetListening(bool on);
    bool Listening() const { return session.Outcome().Listening(); }
    // The record is kept: grades count.
    void SetKeepingRecord(bool on) { keepingRecord = on; }
    // Focus on Weak Shapes: the schedule picks the shapes once read; FocusRead hands in the reading.
    void SetFocus(bool on);
    void FocusRead(std::unique_ptr<FocusShapes> shapes, std::vector<std::int64_t> recentlyShown);
    const FocusSchedule& Focus() const { return focus; }
    // Grades are kept: the record or the schedule learns from them.
    bool Grading() const { return keepingRecord || focus.On(); }

    // The voice's device opened (again): what the run sounds is made ready on it.
    void VoiceOpened();

    // Commands. Start is refused (why) when the progression has no place on the lists as they are now.
    bool Start(std::string& refused);
    void Stop(bool withdrawChord = false);
    void Clear() { session.Clear(); }
    // The one-second timer; in time the beats step the run and the seconds only the stopwatch.
    void Second();
    // In time, a chord asked for between beats comes on the next beat.
    void NextChord(bool byPedal = false);
    void Again();
    // The player's grade of the chord on show; ignored while grades are not kept.
    void Grade(bool knew);
    // What the ear heard; true when what is on show changed.
    bool Hear(const HeardNow& now);
    // A foot switch's press begins; whether the chord on show came with it is known from then on.
    void PedalPressed() { pressBroughtChord = false; }
    bool ChordCameByPedal() const { return pressBroughtChord; }
    // A beat of the source, on the run's thread (public for tests that bring beats by hand).
    void OnBeat(std::int64_t beat);

    // What is on show.
    const PracticeSession& Session() const { return session; }
    const ChordOutcome& Outcome() const { return session.Outcome(); }
    bool Running() const { return session.Running(); }
    bool CountingIn() const { return beatGrid.CountingIn(); }
    // Listening, and the player graded the chord on show: the grade is its result.
    bool Overruled() const;
    RunReadouts Readouts() const;
    // The words of the chord on show: "5th String (A)", "Root in Bass"; empty between chords.
    std::string StringSetLabel() const;
    std::string OuterToneText() const;
    // Where the run is in its progression, and where on the neck a chord was heard when twelve frets away.
    std::string PlaceWords() const;
    // The ear's view: the notes heard, the wrong pitches in their places, the notes not heard once the guess is over.
    HintSlots HeardSlots() const;
    HintSlots MisplayedSlots() const;
    HintSlots MissingSlots() const;
    // "4th String (D): F# (#11) heard, G wanted"; empty for no mark.
    std::string MarkWords(int position) const;
    // "Not heard: B, E"; empty while nothing is missing.
    std::string NotHeardWords() const;
    // Everything on show in words, for the screen reader's description of the fretboard.
    std::string Description() const;
    // What the screen reader is told of, as it is now.
    RunSnapshot Snapshot() const;

private:
    PracticeChoices ReadChoices() const;
    void Tell(RunEvent event);
    void Show(const PracticeTick& tick);
    void StartBeats();
    void BringAgain();
    void BringNextChord(bool byPedal);
    void OnChordEnded(const ChordRecord& record);

    ListsReader readLists;
    RandomSource& random;
    RunVoice& voice;
    BeatSource& beats;
    ToRunThread toRunThread;
    PracticeClock clock;
    std::vector<Listener> listeners;
    Recorder record;
    InTimeChoice inTime;
    bool follow = false;
    ProgressionChoices progression;
    bool nextWhenFound = false;
    bool keepingRecord = false;
    bool pressBroughtChord = false; // the foot switch's press being held brought the chord on show
    FocusSchedule focus;
    ProgressionRun progressionRun;
    BeatGrid beatGrid;
    PracticeSession session; // last: its chord's end reaches the schedule and the record
};
