#pragma once

#include <cstdint>
#include <vector>

// The draw that favours weak shapes. Each shape's memory is modelled as FSRS does (Ye et al., "A Stochastic
// Shortest Path Algorithm for Optimizing Spaced Repetition Scheduling", KDD 2022; the FSRS-6 formulas and default
// weights): a stability S, the time after which the chance to find it has fallen to 90 %, a difficulty D that
// slows the growth of S, and a forgetting curve R(t) = (1 + f t / S)^-decay. A find raises S the more the lower R
// had fallen; a miss lowers it. FSRS counts in days between reviews; a shape is practised minutes apart, so the time
// scale (seconds per FSRS day) and the decay are fitted to the player's own record: several scales and decays are
// followed side by side, and the one whose R best foretold the player's finds so far (the least log loss) draws.
// The shape drawn is the one whose R has fallen furthest below kRetention; with none below, one never tried; else the
// one nearest to it. Times are seconds on any clock; shapes are indices into the caller's list.
// No shape waits longer than kMaxGapShare times the selection's size in draws, whatever its schedule (the draws
// counted across days when the record's chords are replayed into it, a shape never drawn counted from the first
// draw): when that limit would otherwise be missed, the shape nearest to it comes. None comes again within
// kRestDraws draws of its last.
class FocusDraw {
public:
    // How the guess time went, for the schedule: 5 found at once ... 0 not at all (SM-2's quality; FSRS's grades
    // are again for 0-2, hard 3, good 4, easy 5).
    static int Quality(bool known, std::int64_t findMs, int guessSeconds);

    explicit FocusDraw(int shapeCount);

    // A result of a shape at a time: 0-5, as Quality gives.
    void Record(int shape, double at, int quality);
    // A draw made elsewhere (a chord of the record, or one drawn while this schedule was being read): it counts
    // for the waits as a draw of this shape.
    void Shown(int shape);
    // The next shape at the time; random is a number in [0, 1) to break ties among those due.
    int Next(double now, double random);
    // The same among some shapes only (the selections in force): the gap rule counts their number.
    int Next(double now, double random, const std::vector<int>& among);

    // The chance, as the fitted model has it, that the shape is found at the time; 0 for one never tried.
    double Recall(int shape, double now) const;
    // The fitted model's seconds per FSRS day.
    double TimeScale() const;

    static constexpr double kRetention = 0.85;  // a shape is due once its chance falls below this
    static constexpr double kMaxGapShare = 8.0; // of the selection's size, in draws
    // A shape rests this many draws after it is drawn (fewer in a smaller selection: one less than its size).
    static constexpr int kRestDraws = 2;

private:
    struct Memory {
        float stability = 0; // in FSRS days; 0: never tried
        float difficulty = 0;
        double last = 0; // when it was last practised
    };
    struct Model {
        double scale = 0; // seconds per FSRS day
        double decay = 0;
        double factor = 0;  // 0.9^(-1/decay) - 1: R(S) = 0.9
        double dueDays = 0; // per FSRS day of stability, until R falls to kRetention
        double loss = 0;    // how badly it foretold the finds so far, with its prior
        std::vector<Memory> memory;
        double Recall(const Memory& m, double now) const;
        double DueAt(const Memory& m) const; // when its chance falls to kRetention
        void Record(Memory& m, double at, int grade);
    };
    const Model& Best() const { return models[best]; }

    struct Shape {
        bool seen = false;
        std::int64_t lastDraw = -1;
    };
    std::vector<Shape> shapes;
    std::vector<Model> models;
    std::size_t best = 0;
    std::int64_t draws = 0;
};
