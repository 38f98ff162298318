/*
 * Carries a signal into the event loop through a socket pair and there calls the callback. The
 * handler is static and reaches only the file-wide sockets, so one instance at a time can own
 * them.
 */
#include "app/QuitSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sockets[2] = {-1, -1}; // [0] written by the handler, [1] read by the event loop
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject* parent)
    : QObject(parent)
    , quit(std::move(onQuit))
{
    // On failure no handler is installed, and the signals keep the action they had.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::Drain);
    struct sigaction action {};
    action.sa_handler = &QuitSignals::Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Default actions come back first, so the handler cannot write to a closed socket.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete notifier;
    for (int& socket : sockets) {
        if (socket >= 0)
            close(socket);
        socket = -1;
    }
}

void QuitSignals::Handle(int)
{
    const char byte = 1;
    // write may be called in a signal handler; most Qt functions may not.
    [[maybe_unused]] const ssize_t written = write(sockets[0], &byte, 1);
}

void QuitSignals::Drain()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(sockets[1], &byte, 1);
    if (quit)
        quit();
}
