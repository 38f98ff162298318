#pragma once

#include <string>

// What an audio output plays: stereo frames, asked for from the output's own thread. Must not block or allocate.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Writes frames of stereo float audio at left[i * step] and right[i * step].
    virtual void Render(int frames, float* left, float* right, int step) = 0;
};

// A way to the desktop's speakers that is taken only while something sounds. Start and Stop never block on the
// sound server; they are called from one thread at a time.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Takes the output if it is not held, or takes it anew when it was lost. False when that failed at once.
    virtual bool Start(std::string& reason) = 0;
    virtual void Stop() = 0;
    // Held: started and not stopped since, whether or not the server is still there.
    virtual bool Holds() const = 0;
    // The server went away while the output was held; the next Start tries again.
    virtual bool Lost() const = 0;
    virtual const char* Name() const = 0;
};
