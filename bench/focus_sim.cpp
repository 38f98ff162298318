// The focus draw on simulated learners: how many chords until a player would find 90 % of 96 shapes in a test over
// all of them, against the uniform draw and an oracle that knows the player's memory. Median over 50 players.
//
// The learner: each shape has a difficulty d (log-normal, median 1) and a memory: never learned, or learned with a
// stability S (seconds) at the time t it was last practised; the chance to find it at time T is exp(-(T - t) / S).
// A chord takes 14 s (a 5 s guess time, four hints, the play and the tail). In the guess time the player finds the
// shape with that chance, in a time that grows as the memory fades. Finding it multiplies S (more the
// longer it had been: by 1 + 1.5 / d * ln(1 + elapsed / S) + 1 / d); missing it and seeing the hints sets S to
// max(S, 40 s / d) and multiplies it by 1.2. The oracle draws the shape whose practice now raises the test's
// expected count most five minutes on. The test counts each shape's chance to be found now; it is passed at 90
// of 96 expected. Players who know half or four fifths of the shapes practise in one sitting; one who knows none
// practises in one sitting, and in daily sessions of 20 minutes with the program closed in between: each day the
// schedule is rebuilt from the record, every chord of it replayed as a draw and its result, as the program does.
// Usage: focus_sim [PLAYERS]

#include "practice/FocusDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kShapes = 96;
constexpr double kChordSeconds = 14;
constexpr int kGuessSeconds = 5;
constexpr int kLimit = 20000; // chords: a run that never gets there

struct Memory {
    double difficulty = 1;
    double stability = 0; // 0: never learned
    double last = 0;
};

double Recall(const Memory& m, double now)
{
    return m.stability > 0 ? std::exp(-(now - m.last) / m.stability) : 0;
}

// A chord of the shape: found (retrieval strengthens the memory, the more the longer it had been), or missed and
// its hints seen.
void Practise(Memory& m, double now, bool found)
{
    if (found) {
        const double elapsed = now - m.last;
        m.stability *= 1 + 3 / m.difficulty * 0.5 * std::log(1 + elapsed / m.stability) + 1.0 / m.difficulty;
    } else {
        m.stability = std::max(m.stability, 40 / m.difficulty) * 1.2;
    }
    m.last = now;
}

enum Draw { Uniform, Focus, Oracle };

struct Outcome {
    int chords = kLimit;
    int longestGap = 0;  // in chords, for any shape, over the run
    int twiceInARow = 0; // chords that were the chord before again
};

struct Scenario {
    const char* name;
    int knownTenths; // of the shapes, known well at the start
    bool daily;      // 20-minute sessions a day, the schedule rebuilt from the record each day
};

constexpr int kSessionChords = static_cast<int>(20 * 60 / kChordSeconds);

Outcome Run(Draw draw, const Scenario& scenario, unsigned seed)
{
    std::mt19937 random(seed);
    std::lognormal_distribution<double> difficulty(0.0, 0.4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Memory> memory(kShapes);
    for (int i = 0; i < kShapes; ++i) {
        memory[i].difficulty = difficulty(random);
        if (i % 10 < scenario.knownTenths) { // known well: practised a day ago, stable for days
            memory[i].stability = 4 * 86400;
            memory[i].last = -86400;
        }
    }
    auto focus = std::make_unique<FocusDraw>(kShapes);
    struct Kept {
        int shape;
        double at;
        int quality;
    };
    std::vector<Kept> record;
    std::vector<int> lastDrawn(kShapes, 0);
    int previous = -1;
    Outcome outcome;
    for (int chord = 0; chord < kLimit; ++chord) {
        const int day = scenario.daily ? chord / kSessionChords : 0;
        const double now =
            scenario.daily ? day * 86400.0 + (chord % kSessionChords) * kChordSeconds : chord * kChordSeconds;
        if (scenario.daily && chord > 0 && chord % kSessionChords == 0) {
            // The program closed overnight and started again: the schedule from the record alone.
            focus = std::make_unique<FocusDraw>(kShapes);
            for (const Kept& kept : record) {
                focus->Shown(kept.shape);
                focus->Record(kept.shape, kept.at, kept.quality);
            }
        }
        double expected = 0;
        for (const Memory& m : memory)
            expected += Recall(m, now);
        if (expected >= 0.9 * kShapes) {
            outcome.chords = chord;
            break;
        }
        int shape = 0;
        if (draw == Uniform) {
            shape = static_cast<int>(random() % kShapes);
        } else if (draw == Focus) {
            shape = focus->Next(now, unit(random));
        } else { // by the player's true memory: the learned shape nearest to being lost, else a new one
            double lowest = 2;
            shape = -1;
            for (int i = 0; i < kShapes; ++i) {
                const Memory& m = memory[static_cast<std::size_t>(i)];
                const double r = Recall(m, now);
                if (m.stability > 0 && r < 0.85 && r < lowest) {
                    lowest = r;
                    shape = i;
                }
            }
            for (int i = 0; i < kShapes && shape < 0; ++i) {
                if (memory[static_cast<std::size_t>(i)].stability == 0)
                    shape = i;
            }
            if (shape < 0) {
                for (int i = 0; i < kShapes; ++i) {
                    const double r = Recall(memory[static_cast<std::size_t>(i)], now);
                    if (r < lowest) {
                        lowest = r;
                        shape = i;
                    }
                }
            }
        }
        outcome.longestGap = std::max(outcome.longestGap, chord - lastDrawn[static_cast<std::size_t>(shape)]);
        outcome.twiceInARow += shape == previous;
        previous = shape;
        lastDrawn[static_cast<std::size_t>(shape)] = chord;
        Memory& m = memory[static_cast<std::size_t>(shape)];
        const double p = Recall(m, now);
        const bool found = unit(random) < p;
        Practise(m, now, found);
        // The find comes sooner the better the memory: at 20 % of the guess time when sure, at its end when not.
        const auto findMs = static_cast<std::int64_t>(1000 * kGuessSeconds * (1 - 0.8 * p));
        const int quality = FocusDraw::Quality(found, found ? findMs : -1, kGuessSeconds);
        focus->Record(shape, now, quality);
        record.push_back({shape, now, quality});
    }
    for (int i = 0; i < kShapes; ++i)
        outcome.longestGap = std::max(outcome.longestGap, outcome.chords - lastDrawn[static_cast<std::size_t>(i)]);
    return outcome;
}

int Median(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int players = argc > 1 ? std::atoi(argv[1]) : 50;
    const char* names[] = {"uniform", "focus", "oracle"};
    const Scenario scenarios[] = {
        {"a player who knows half of the 96 shapes, one sitting", 5, false},
        {"a player who knows four fifths, one sitting", 8, false},
        {"a player who knows none, one sitting", 0, false},
        {"a player who knows none, 20 minutes a day, the program closed in between", 0, true}};
    for (const Scenario& scenario : scenarios) {
        std::printf("%s:\n", scenario.name);
        int uniformChords = 0;
        for (Draw draw : {Uniform, Focus, Oracle}) {
            std::vector<int> chords, gaps;
            int twice = 0;
            for (int p = 0; p < players; ++p) {
                const Outcome o = Run(draw, scenario, 1000u + static_cast<unsigned>(p));
                chords.push_back(o.chords);
                gaps.push_back(o.longestGap);
                twice += o.twiceInARow;
            }
            const int median = Median(chords);
            if (draw == Uniform)
                uniformChords = median;
            std::printf("  %-8s %6d chords to 90 %%", names[draw], median);
            if (draw != Uniform)
                std::printf(" (%+.0f %% against uniform)", 100.0 * (median - uniformChords) / uniformChords);
            std::printf(
                "; longest a shape waited: %d chords (limit for the focus draw %d); a chord twice in a row: %d\n",
                *std::max_element(gaps.begin(), gaps.end()), static_cast<int>(FocusDraw::kMaxGapShare * kShapes),
                twice);
        }
    }
    return 0;
}
