#pragma once

#include <string>

// Whole seconds of practice, advanced by the one-second timer while running.
class Stopwatch {
public:
    void Reset() { seconds = 0; }
    void Start() { running = true; }
    void Stop() { running = false; }
    void Tick()
    {
        if (running)
            ++seconds;
    }
    bool Running() const { return running; }
    int Seconds() const { return seconds; }
    // "hh:mm:ss"; hours take more digits from 100 on.
    std::string Text() const;

private:
    int seconds = 0;
    bool running = false;
};
