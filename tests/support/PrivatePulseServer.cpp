/*
 * Runs a pulseaudio process from a script written into a temporary folder, and plays into or
 * records from its null sink. The constructor writes the script and sets PULSE_SERVER before the
 * first start, so that pactl and the streams opened with a null server name reach this server. A
 * restart reuses the same script and socket path. SinkRecording reads the monitor on its own
 * thread, adding to the samples under a mutex, until its destructor stops and joins that thread.
 */
#include "PrivatePulseServer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

PrivatePulseServer::PrivatePulseServer()
    : dir(MakeTempDir())
{
    // The microphone is a source of its own over the sink's monitor, as a desktop's is: not itself a monitor.
    std::ofstream(dir + "/server.pa") << "load-module module-null-sink sink_name=guitar rate=48000\n"
                                         "load-module module-remap-source source_name=guitar_mic master=guitar.monitor "
                                         "source_properties=device.description=Guitar_Microphone\n"
                                         "load-module module-native-protocol-unix auth-anonymous=1 socket="
                                      << dir << "/native\nset-default-sink guitar\nset-default-source guitar_mic\n";
    setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
    Start();
}

void PrivatePulseServer::Start()
{
    server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "-n", "-F", dir + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                                 "--disable-shm=yes"},
        dir + "/server.log",
        std::vector<std::string>{"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PULSE_RUNTIME_PATH=" + dir});
    // Asks up to 100 times with 50 ms between, so about five seconds plus pactl's own time; ready
    // stays false if no attempt succeeds.
    ready = false;
    for (int i = 0; i < 100 && !ready; ++i) {
        ready = RunCommand("pactl info >/dev/null 2>&1") == 0;
        if (!ready)
            Sleep(50);
    }
}

void PrivatePulseServer::CrashAndRestart()
{
    kill(server->Pid(), SIGKILL);
    // Without this, Start would launch the new child before its assignment destroyed the old one.
    server.reset();
    Start();
}

void PrivatePulseServer::Hang()
{
    kill(server->Pid(), SIGSTOP);
}

void PrivatePulseServer::GoOn()
{
    kill(server->Pid(), SIGCONT);
}

std::string PrivatePulseServer::Log() const
{
    return ReadFile(dir + "/server.log");
}

std::string PrivatePulseServer::Recorders()
{
    std::string text;
    if (FILE* pipe = popen("pactl list short source-outputs 2>&1", "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            // The microphone's own stream from the monitor belongs to the server (no client): not a recorder.
            if (std::strstr(buffer, "\t-\tmodule-remap-source") == nullptr)
                text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

bool PrivatePulseServer::Play(const float* samples, std::size_t count)
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 1};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "guitar", PA_STREAM_PLAYBACK, nullptr, "strum", &spec, nullptr, nullptr, &error);
    if (!stream)
        return false;
    // The drain blocks until the server has played what was written; a failed write skips it.
    const bool played =
        pa_simple_write(stream, samples, count * sizeof(float), &error) == 0 && pa_simple_drain(stream, &error) == 0;
    pa_simple_free(stream);
    return played;
}

SinkRecording::SinkRecording()
{
    recorder = std::thread([this] {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 48000, 1};
        // Fragments of 480 mono floats, 1920 bytes or 10 ms at 48 kHz, keep the samples arriving
        // in small steps.
        const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), 0, 0, 0, 480 * sizeof(float)};
        int code = 0;
        pa_simple* stream = pa_simple_new(nullptr, "test-recorder", PA_STREAM_RECORD, "guitar.monitor", "monitor",
                                          &spec, nullptr, &attr, &code);
        if (!stream) {
            const std::lock_guard lock(mutex);
            error = pa_strerror(code);
            return;
        }
        std::vector<float> block(480);
        // The blocking read runs without the lock, so Samples() waits only for an insert, not for
        // audio.
        while (!stopping && pa_simple_read(stream, block.data(), block.size() * sizeof(float), &code) >= 0) {
            const std::lock_guard lock(mutex);
            samples.insert(samples.end(), block.begin(), block.end());
        }
        pa_simple_free(stream);
    });
}

SinkRecording::~SinkRecording()
{
    // Set before the join, since the loop looks at it only between reads.
    stopping = true;
    recorder.join();
}

std::vector<float> SinkRecording::Samples()
{
    const std::lock_guard lock(mutex);
    return samples;
}
