/*
 * Claims the first free of four numbered lock files under /tmp and turns its number into the
 * server name, once per process.
 */
#include "JackServerName.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string PrivateJackServerName()
{
    static const std::string name = [] {
        constexpr int kNames = 4;
        for (int n = 0; n < kNames; ++n) {
            const std::string lock = "/tmp/ostrel-jack-" + std::to_string(getuid()) + "-" + std::to_string(n) + ".lock";
            const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0)
                continue;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0)
                return "ostrel-test-" + std::to_string(n); // the descriptor stays open: held until the process ends
            close(fd);
        }
        // Reached when each of the four locks is taken or cannot be opened; the process id takes
        // the number's place.
        return "ostrel-test-" + std::to_string(getpid());
    }();
    return name;
}
