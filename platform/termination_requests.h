#pragma once

#include <QObject>

class QSocketNotifier;

namespace repquib {

// The system's requests to end the program (SIGTERM at shut-down, SIGINT, SIGHUP
// when the session ends), handed to the event loop: the signal handler only notes the
// request and writes the signal's number into a pipe, and the loop reads it there and
// emits requested(). Work that keeps the loop waiting (schema work at start-up) asks
// pending() between its steps and stops at a safe point. The database engine must be
// told separately to leave these signals alone (leaveTerminationSignalsToTheProgram).
// At most one exists at a time; its destruction puts the previous handlers back.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests &) = delete;
    TerminationRequests &operator=(const TerminationRequests &) = delete;

    // True once a request arrived while one existed (and until the next is made). Safe to ask
    // from any thread.
    static bool pending();

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace repquib
