#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM (a desktop's logout), SIGINT and SIGHUP end the program as its close box does. The handler only writes
// a byte into a socket; the work is done by the event loop, which reads it.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(std::function<void()> onQuit, QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    static void Handle(int signal);
    void Drain();

    std::function<void()> quit;
    QSocketNotifier* notifier = nullptr;
};
