// One measured run for bench/audio-load-bench: plays notes through the built-in synthesizer (or, as the control,
// a plain pacat stream of the same length and latency), records the sink's monitor, and prints per run:
//   dropouts (runs of 8+ exact zero samples in the first 2 s of each note; the sink mixes in float, so only a
//   stream that ran dry gives them), the median pitch of the notes,
//   the CPU of the player and of the sound server in % of one core, and the first audible frame after note-on.
// Usage: audio_load_probe synth|pacat LATENCY_MS NOTES SERVER_PID

#include "ChildProcess.h"
#include "Pitch.h"

#include "midi/BuiltInSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRate = 48000;
// Notes are held past the 2 s that are checked, so the check never reaches a release tail.
constexpr double kCheckedSeconds = 2.0;
constexpr double kNoteSeconds = 2.5;
constexpr double kGapSeconds = 1.0;
constexpr double kLowE = 82.4069;

// The fields of /proc/PID/stat after the command name, from the state on; empty once the process is reaped.
std::string StatFields(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? std::string() : text.substr(close + 2);
}

double CpuSecondsOf(int pid)
{
    std::istringstream fields(StatFields(pid));
    std::string skip;
    for (int i = 0; i < 11; ++i) // state .. cmajflt
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

char ProcessState(int pid)
{
    const std::string fields = StatFields(pid);
    return fields.empty() ? 0 : fields[0];
}

// The onsets of the notes: the first audible sample of the first loud 10 ms after at least half a second of quiet.
std::vector<std::size_t> Onsets(const std::vector<float>& x)
{
    std::vector<std::size_t> onsets;
    std::size_t quiet = kRate; // the recording starts in silence
    for (std::size_t i = 0; i + 480 <= x.size(); i += 480) {
        if (Rms(x, i, i + 480) > 0.005) {
            if (quiet >= kRate / 2) {
                std::size_t first = i;
                while (std::fabs(x[first]) < 1e-4f)
                    ++first;
                onsets.push_back(first);
            }
            quiet = 0;
        } else {
            quiet += 480;
        }
    }
    return onsets;
}

int Dropouts(const std::vector<float>& x, std::size_t from, std::size_t to)
{
    int dropouts = 0, zeros = 0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i) {
        if (x[i] == 0.0f) {
            if (++zeros == 8)
                ++dropouts;
        } else {
            zeros = 0;
        }
    }
    return dropouts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s synth|pacat LATENCY_MS NOTES SERVER_PID\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int latency = std::atoi(argv[2]);
    const int notes = std::atoi(argv[3]);
    const int server = std::atoi(argv[4]);

    std::unique_ptr<BuiltInSynth> synth;
    std::string tone;
    if (mode == "synth") {
        SynthConfig config;
        config.latencyMs = latency;
        std::string reason;
        synth = BuiltInSynth::OpenAndWait(config, reason);
        if (!synth) {
            std::fprintf(stderr, "no synthesizer: %s\n", reason.c_str());
            return 1;
        }
        synth->Send(0xC0u | 26u << 8);
    } else {
        // The control: a low E sine in the same rhythm, as raw stereo float for pacat.
        tone = MakeTempDir() + "/tone.raw";
        std::ofstream out(tone, std::ios::binary);
        const int noteFrames = static_cast<int>(kNoteSeconds * kRate),
                  gapFrames = static_cast<int>(kGapSeconds * kRate);
        for (int n = 0; n < notes; ++n) {
            for (int i = 0; i < noteFrames + gapFrames; ++i) {
                const float v = i < noteFrames
                                    ? static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * kLowE * i / kRate))
                                    : 0.0f;
                out.write(reinterpret_cast<const char*>(&v), sizeof v);
                out.write(reinterpret_cast<const char*>(&v), sizeof v);
            }
        }
    }

    // The recorder is a process of its own, so its CPU is not counted as the player's.
    const std::string recording = MakeTempDir() + "/monitor.raw";
    auto recorder = std::make_unique<ChildProcess>(
        std::vector<std::string>{"parec", "-d", "ostrel_bench.monitor", "--format=float32le", "--rate=48000",
                                 "--channels=1", "--raw", "--latency-msec=10", recording});
    Sleep(500);
    const double serverStart = CpuSecondsOf(server);
    const double selfStart = CpuSecondsOf(getpid());
    const auto wallStart = std::chrono::steady_clock::now();
    double playerCpu = 0;
    std::vector<double> onsetMs;
    if (synth) {
        for (int n = 0; n < notes; ++n) {
            const BuiltInSynth::Onset before = synth->LastOnset();
            synth->Send(0x90u | 40u << 8 | 100u << 16);
            Sleep(static_cast<int>(kNoteSeconds * 1000));
            if (synth->LastOnset().milliseconds != before.milliseconds)
                onsetMs.push_back(synth->LastOnset().milliseconds);
            synth->Send(0x90u | 40u << 8);
            Sleep(static_cast<int>(kGapSeconds * 1000));
        }
        playerCpu = CpuSecondsOf(getpid()) - selfStart;
    } else {
        ChildProcess pacat({"pacat", "--latency-msec=" + std::to_string(latency), "--format=float32le", "--rate=48000",
                            "--channels=2", "--raw", tone});
        // Its CPU is read once it has ended and before it is reaped, so none of it is missed.
        while (ProcessState(pacat.Pid()) != 'Z' && ProcessState(pacat.Pid()) != 0)
            Sleep(20);
        playerCpu = CpuSecondsOf(pacat.Pid());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double serverCpu = CpuSecondsOf(server) - serverStart;
    Sleep(300);
    recorder.reset();
    std::ifstream in(recording, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

    int dropouts = 0;
    std::vector<double> pitches;
    const std::vector<std::size_t> onsets = Onsets(samples);
    for (std::size_t onset : onsets) {
        const std::size_t end = onset + static_cast<std::size_t>(kCheckedSeconds * kRate);
        dropouts += Dropouts(samples, onset, end);
        if (onset + 14400 <= samples.size())
            pitches.push_back(EstimatePitch(std::vector<float>(samples.begin() + static_cast<long>(onset + 4800),
                                                               samples.begin() + static_cast<long>(onset + 14400)),
                                            kRate));
    }
    std::sort(pitches.begin(), pitches.end());
    std::sort(onsetMs.begin(), onsetMs.end());
    const double pitch = pitches.empty() ? 0 : pitches[pitches.size() / 2];
    std::printf("%-5s latency %3d ms: notes heard %2zu/%d, dropouts %3d, pitch %5.1f Hz (%+4.0f cents), "
                "cpu player %5.2f %% + server %5.2f %%, note-on to first audible frame %s ms\n",
                mode.c_str(), latency, onsets.size(), notes, dropouts, pitch, pitch > 0 ? Cents(pitch, kLowE) : 0.0,
                100 * playerCpu / wall, 100 * serverCpu / wall,
                onsetMs.empty() ? "-" : std::to_string(onsetMs[onsetMs.size() / 2]).substr(0, 5).c_str());
    return 0;
}
