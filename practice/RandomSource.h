#pragma once

#include <deque>
#include <random>
#include <vector>

// The draws of chord selection: non-negative integers, reduced by the caller with the remainder operator.
class RandomSource {
public:
    void SeedFromClock();
    void Seed(unsigned seed) { engine.seed(seed); }
    int Next();

    // For tests: the next draws are these values, in order, before the generator's own.
    void Script(const std::vector<int>& values) { scripted.assign(values.begin(), values.end()); }
    std::size_t ScriptedLeft() const { return scripted.size(); }

private:
    std::mt19937 engine{1};
    std::deque<int> scripted;
};

// One of the selected rows, ascending, at random: the draw modulo their count. -1 without a selected row, and
// then nothing is drawn.
int PickRow(const std::vector<int>& selectedRows, RandomSource& random);
