#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// Samples handed from the capture thread to the analysis: one writer, one reader, neither ever waits or
// allocates after construction. A writer that finds the ring full drops what does not fit: the analysis is
// behind, and old sound is worth less than new.
class SampleRing {
public:
    explicit SampleRing(std::size_t capacity)
        : buffer(capacity + 1)
    {
    }

    // The writer's side; how many samples went in.
    std::size_t Write(const float* samples, std::size_t count)
    {
        const std::size_t tail = writeAt.load(std::memory_order_relaxed);
        const std::size_t head = readAt.load(std::memory_order_acquire);
        const std::size_t room = (head + buffer.size() - tail - 1) % buffer.size();
        const std::size_t taken = count < room ? count : room;
        for (std::size_t i = 0; i < taken; ++i)
            buffer[(tail + i) % buffer.size()] = samples[i];
        writeAt.store((tail + taken) % buffer.size(), std::memory_order_release);
        return taken;
    }

    // The reader's side; how many samples came out, up to count.
    std::size_t Read(float* samples, std::size_t count)
    {
        const std::size_t head = readAt.load(std::memory_order_relaxed);
        const std::size_t tail = writeAt.load(std::memory_order_acquire);
        const std::size_t held = (tail + buffer.size() - head) % buffer.size();
        const std::size_t taken = count < held ? count : held;
        for (std::size_t i = 0; i < taken; ++i)
            samples[i] = buffer[(head + i) % buffer.size()];
        readAt.store((head + taken) % buffer.size(), std::memory_order_release);
        return taken;
    }

private:
    std::vector<float> buffer; // one slot stays empty, so a full ring and an empty one differ
    std::atomic<std::size_t> writeAt{0};
    std::atomic<std::size_t> readAt{0};
};
