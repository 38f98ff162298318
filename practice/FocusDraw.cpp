#include "practice/FocusDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// FSRS-6's default weights (w0-w16; the same-day weights w17-w19 are not used: every review here is "the same
// day", and the fitted time scale stands for them).
constexpr std::array<double, 17> w{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722,
                                   0.1666, 0.796,  1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729};

// The models followed: each time scale with each decay. The scales run from 15 s to about eight hours per FSRS
// day; the decays are FSRS-6's default, FSRS-4.5's and a steeper one.
constexpr double kFirstScale = 15;
constexpr int kScales = 12; // doubling
constexpr std::array<double, 3> kDecays{0.1542, 0.5, 1.0};
// Before the record says much, a model far from these costs a little: so many nats per doubling squared, and for
// another decay.
constexpr double kPriorScale = 120;
constexpr double kPriorDecay = 0.5;
constexpr double kPriorPerDoubling = 0.3;
constexpr double kPriorOtherDecay = 1.0;

// A model this much less likely than the best to have foretold the record (e^-30) is left behind.
constexpr double kLeftBehindNats = 30;

int Grade(int quality)
{
    return quality <= 2 ? 1 : quality - 1; // again, hard, good, easy
}

double InitialDifficulty(int grade)
{
    return std::clamp(w[4] - std::exp(w[5] * (grade - 1)) + 1, 1.0, 10.0);
}

} // namespace

int FocusDraw::Quality(bool known, std::int64_t findMs, int guessSeconds)
{
    if (!known)
        return 1;
    if (findMs < 0) // known, by the player's own word
        return 4;
    const double share = static_cast<double>(findMs) / (1000.0 * std::max(1, guessSeconds));
    return share < 0.4 ? 5 : share < 0.8 ? 4 : 3;
}

FocusDraw::FocusDraw(int shapeCount)
    : shapes(static_cast<std::size_t>(std::max(0, shapeCount)))
{
    double lowest = 0;
    for (const double decay : kDecays) {
        for (int s = 0; s < kScales; ++s) {
            Model model;
            model.scale = kFirstScale * std::pow(2.0, s);
            model.decay = decay;
            model.factor = std::pow(0.9, -1 / decay) - 1;
            model.dueDays = (std::pow(kRetention, -1 / decay) - 1) / model.factor;
            const double doublings = std::log2(model.scale / kPriorScale);
            model.loss = kPriorPerDoubling * doublings * doublings + (decay == kPriorDecay ? 0 : kPriorOtherDecay);
            model.memory.resize(shapes.size());
            if (models.empty() || model.loss < lowest) {
                lowest = model.loss;
                best = models.size();
            }
            models.push_back(std::move(model));
        }
    }
}

double FocusDraw::Model::Recall(const Memory& m, double now) const
{
    if (m.stability <= 0)
        return 0;
    const double days = std::max(0.0, now - m.last) / scale;
    return std::pow(1 + factor * days / m.stability, -decay);
}

double FocusDraw::Model::DueAt(const Memory& m) const
{
    return m.last + scale * m.stability * dueDays;
}

void FocusDraw::Model::Record(Memory& m, double at, int grade)
{
    if (m.stability <= 0) {
        m.stability = static_cast<float>(w[static_cast<std::size_t>(grade - 1)]);
        m.difficulty = static_cast<float>(InitialDifficulty(grade));
        m.last = at;
        return;
    }
    const double r = Recall(m, at);
    const double p = std::clamp(r, 0.001, 0.999);
    loss -= std::log(grade > 1 ? p : 1 - p);
    const double s = m.stability, d = m.difficulty;
    double next = 0;
    if (grade == 1) {
        next = std::min(s, w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r)));
    } else {
        const double bonus = grade == 2 ? w[15] : grade == 4 ? w[16] : 1;
        next = s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) * bonus);
    }
    const double delta = -w[6] * (grade - 3);
    const double damped = d + delta * (10 - d) / 9;
    m.difficulty = static_cast<float>(std::clamp(w[7] * InitialDifficulty(4) + (1 - w[7]) * damped, 1.0, 10.0));
    m.stability = static_cast<float>(std::max(next, 0.001));
    m.last = at;
}

void FocusDraw::Record(int index, double at, int quality)
{
    if (index < 0 || index >= static_cast<int>(shapes.size()))
        return;
    shapes[static_cast<std::size_t>(index)].seen = true;
    const int grade = Grade(std::clamp(quality, 0, 5));
    for (Model& model : models)
        model.Record(model.memory[static_cast<std::size_t>(index)], at, grade);
    const auto lowest = [this] {
        return std::min_element(models.begin(), models.end(),
                                [](const Model& a, const Model& b) { return a.loss < b.loss; });
    };
    // A model the record has shown far worse than the best will not draw again: left behind, so that a long
    // record replays fast.
    const double bestLoss = lowest()->loss;
    std::erase_if(models, [bestLoss](const Model& model) { return model.loss > bestLoss + kLeftBehindNats; });
    best = static_cast<std::size_t>(lowest() - models.begin());
}

double FocusDraw::Recall(int index, double now) const
{
    if (index < 0 || index >= static_cast<int>(shapes.size()))
        return 0;
    return Best().Recall(Best().memory[static_cast<std::size_t>(index)], now);
}

double FocusDraw::TimeScale() const
{
    return Best().scale;
}

void FocusDraw::Shown(int index)
{
    if (index < 0 || index >= static_cast<int>(shapes.size()))
        return;
    shapes[static_cast<std::size_t>(index)].lastDraw = draws++;
}

int FocusDraw::Next(double now, double random)
{
    std::vector<int> all(shapes.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return Next(now, random, all);
}

int FocusDraw::Next(double now, double random, const std::vector<int>& among)
{
    const int count = static_cast<int>(among.size());
    if (count == 0)
        return -1;
    // Order: a shape waiting too long in draws; the least likely to be found of those due; one never tried; the
    // nearest to due. A shape drawn in the last few draws rests: the same chord never comes twice in a row, and a
    // miss comes back once its answer has left the screen.
    const std::int64_t maxGap = static_cast<std::int64_t>(kMaxGapShare * count);
    const std::int64_t rest = std::min<std::int64_t>(kRestDraws, count - 1);
    const auto resting = [&](const Shape& s) { return s.lastDraw >= 0 && draws - s.lastDraw <= rest; };
    const Model& model = Best();
    const auto at = [&](int k) {
        return among[static_cast<std::size_t>((static_cast<int>(random * count) + k) % count)];
    };
    int chosen = -1;
    // Each shape must come by its deadline, the limit after its last draw. Were the k nearest
    // deadlines all within k draws, waiting would miss one: the nearest comes now (earliest deadline first).
    std::vector<std::int64_t> deadlines;
    deadlines.reserve(among.size());
    std::int64_t nearest = 0;
    for (int k = 0; k < count; ++k) {
        const int i = at(k); // ties go round from a random shape
        // Never drawn: as if drawn just before the first draw.
        const std::int64_t deadline = shapes[static_cast<std::size_t>(i)].lastDraw + maxGap;
        deadlines.push_back(deadline);
        if (chosen < 0 || deadline < nearest) {
            nearest = deadline;
            chosen = i;
        }
    }
    std::sort(deadlines.begin(), deadlines.end());
    bool pressed = false;
    for (std::size_t k = 0; k < deadlines.size() && !pressed; ++k)
        pressed = deadlines[k] - draws <= static_cast<std::int64_t>(k);
    if (!pressed) {
        chosen = -1;
        double lowestDue = kRetention, soonestDue = 0;
        int unseen = -1, soonest = -1;
        for (int k = 0; k < count; ++k) {
            const int i = at(k);
            const Shape& s = shapes[static_cast<std::size_t>(i)];
            if (resting(s))
                continue;
            if (!s.seen) {
                unseen = unseen < 0 ? i : unseen;
                continue;
            }
            const Memory& m = model.memory[static_cast<std::size_t>(i)];
            const double r = model.Recall(m, now);
            if (r < lowestDue) {
                lowestDue = r;
                chosen = i;
            }
            // By when it falls due, not by its chance now: shapes practised moments ago all have a chance of 1.
            const double due = model.DueAt(m);
            if (soonest < 0 || due < soonestDue) {
                soonestDue = due;
                soonest = i;
            }
        }
        if (chosen < 0)
            chosen = unseen >= 0 ? unseen : soonest;
        if (chosen < 0) // all resting: cannot be with rest below the count, but never leave the draw empty
            chosen = at(0);
    }
    shapes[static_cast<std::size_t>(chosen)].lastDraw = draws++;
    return chosen;
}
