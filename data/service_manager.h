#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <ibase.h>

namespace repquib {

// One request to the engine's service manager: an action and its parameters, in the engine's
// parameter block.
class ServiceRequest {
public:
    explicit ServiceRequest(char action);

    // A text parameter (a file name); false when it is longer than the block can say.
    bool addText(char tag, const QByteArray &value);
    // A parameter of four bytes (options, flags).
    void addNumber(char tag, quint32 value);
    // A parameter of eight bytes (a transaction number).
    void addBigNumber(char tag, quint64 value);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Asked about ten times a second while a service runs: true leaves the service to itself.
using ServiceStop = std::function<bool()>;

// The engine's service manager (as gfix and gbak use it), attached with the program's account: the
// in-process engine's, which works on the files of this computer. Detached when this ends.
class ServiceManager {
public:
    ServiceManager() = default;
    ~ServiceManager();
    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    // Empty when attached, else why not.
    QString attach();

    // Runs the request to its end; the engine's account of its failures and warnings, empty when it
    // reported none.
    QString run(const ServiceRequest &request);

private:
    // Reads the service's output to its end; the failure it ends with, if any.
    QString drainOutput();

    isc_svc_handle m_handle = 0;
};

// Attaches the service manager, runs the request to its end and detaches: the engine's account of
// why it failed, empty when it went through. With `stop`, the service runs on a thread of its own
// (the engine may hold the thread that starts a service for the whole of its work): when `stop`
// asks first, the service is left running in the engine, as a kill of the program would leave it
// (see engineWorkLeftRunning()), and this says it was stopped.
QString runService(const ServiceRequest &request, const ServiceStop &stop = {});

// Whether a service was left running in the engine (its stop request came first). The engine's own
// end waits for its services to finish, and such a service may run for minutes: the program then
// ends without the engine's end, as a kill would end it, and the next start sweeps what the service
// left.
bool engineWorkLeftRunning();

} // namespace repquib
