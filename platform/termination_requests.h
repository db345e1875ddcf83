#pragma once

#include <QObject>

class QSocketNotifier;

namespace repquib {

// The system's requests to end the program (SIGTERM at shut-down, SIGINT, SIGHUP
// when the session ends), handed to the event loop: the signal handler only writes
// the signal's number into a pipe, and the loop reads it there and emits
// requested(). Create it before the first database is opened, so that the database
// engine leaves these signals to the program. At most one exists at a time; its
// destruction puts the previous handlers back.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests &) = delete;
    TerminationRequests &operator=(const TerminationRequests &) = delete;

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace repquib
