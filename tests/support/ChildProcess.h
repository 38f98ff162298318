#pragma once

#include <string>
#include <vector>

// A helper program the test starts itself (a sound server, a MIDI client) and stops by its process id.
class ChildProcess {
public:
    // Starts the program found on PATH with its output to outputFile (or /dev/null); extraEnv adds NAME=value
    // entries. Check Running() for the result.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null",
                 const std::vector<std::string>& extraEnv = {});
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const;
    int Pid() const { return pid; }
    // SIGTERM, then SIGKILL after a grace period; waits for it.
    void Stop();

private:
    int pid = -1;
};

// Waits that long; for tests that poll a helper program.
void Sleep(int milliseconds);
// Whether a program can be found on PATH.
bool HaveProgram(const std::string& name);
// Runs a command through the shell and gives its exit status.
int RunCommand(const std::string& command);
// A fresh temporary folder.
std::string MakeTempDir();
std::string ReadFile(const std::string& path);
