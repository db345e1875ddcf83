#include "data/service_manager.h"

#include "data/fb_native.h"
#include "data/firebird_settings.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace repquib {

namespace {

constexpr int kMaxClumplet = 255;
constexpr int kMaxLongClumplet = 65535;
// How long one read of a service's output waits for a line, in whole seconds of the clock.
constexpr quint32 kOutputWaitSeconds = 1;
// How often the request to stop is asked while a service runs.
constexpr std::chrono::milliseconds kStopAskedEvery{100};

std::atomic<bool> workLeftRunning{false};

void appendShort(QByteArray &block, char tag, const QByteArray &value)
{
    block.append(tag);
    block.append(static_cast<char>(value.size()));
    block.append(value);
}

// A number as the engine reads it: its bytes from the lowest.
void appendNumber(QByteArray &block, char tag, quint64 value, int bytes)
{
    block.append(tag);
    for (int at = 0; at < bytes; ++at)
        block.append(static_cast<char>((value >> (8 * at)) & 0xFF));
}

} // namespace

ServiceRequest::ServiceRequest(char action)
{
    m_bytes.append(action);
}

bool ServiceRequest::addText(char tag, const QByteArray &value)
{
    if (value.isEmpty() || value.size() > kMaxLongClumplet)
        return false;
    m_bytes.append(tag);
    m_bytes.append(static_cast<char>(value.size() & 0xFF));
    m_bytes.append(static_cast<char>((value.size() >> 8) & 0xFF));
    m_bytes.append(value);
    return true;
}

void ServiceRequest::addNumber(char tag, quint32 value)
{
    appendNumber(m_bytes, tag, value, 4);
}

void ServiceRequest::addBigNumber(char tag, quint64 value)
{
    appendNumber(m_bytes, tag, value, 8);
}

ServiceManager::~ServiceManager()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status = {};
        isc_service_detach(status, &m_handle);
    }
}

QString ServiceManager::attach()
{
    const FirebirdCredentials credentials = firebirdCredentials();
    const QByteArray user = credentials.user.toUtf8();
    const QByteArray password = credentials.password.toUtf8();
    if (user.size() > kMaxClumplet || password.size() > kMaxClumplet)
        return QStringLiteral("usuário ou senha do banco de dados longos demais");
    QByteArray spb;
    spb.append(static_cast<char>(isc_spb_version));
    spb.append(static_cast<char>(isc_spb_current_version));
    appendShort(spb, isc_spb_user_name, user);
    if (!password.isEmpty())
        appendShort(spb, isc_spb_password, password);
    ISC_STATUS_ARRAY status = {};
    char name[] = "service_mgr";
    isc_service_attach(status, 0, name, &m_handle, static_cast<unsigned short>(spb.size()), spb.constData());
    return failed(status) ? engineMessages(status) : QString();
}

QString ServiceManager::run(const ServiceRequest &request)
{
    ISC_STATUS_ARRAY status = {};
    isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.bytes().size()),
                      request.bytes().constData());
    QStringList found;
    if (failed(status))
        found << engineMessages(status);
    // The outcome comes with the end of the service's output, also after a refused start.
    if (const QString more = drainOutput(); !more.isEmpty() && !found.contains(more))
        found << more;
    return found.join(QLatin1Char('\n'));
}

QString ServiceManager::drainOutput()
{
    // Each read waits so long for a line: its tag, the length of its value (two bytes) and the value.
    QByteArray wait;
    wait.append(static_cast<char>(isc_info_svc_timeout));
    wait.append(static_cast<char>(4));
    wait.append(static_cast<char>(0));
    for (int at = 0; at < 4; ++at)
        wait.append(static_cast<char>((kOutputWaitSeconds >> (8 * at)) & 0xFF));
    const char item = isc_info_svc_line;
    char buffer[4096];
    for (int lines = 0; lines < 100000;) {
        ISC_STATUS_ARRAY status = {};
        std::memset(buffer, 0, sizeof buffer);
        isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(wait.size()), wait.constData(), 1,
                          &item, sizeof buffer, buffer);
        if (failed(status))
            return engineMessages(status);
        if (buffer[0] != isc_info_svc_line)
            return {};
        const auto length = static_cast<unsigned short>(isc_vax_integer(buffer + 1, 2));
        const char after = static_cast<std::size_t>(length) + 3 < sizeof buffer ? buffer[length + 3] : isc_info_end;
        // No line yet: the wait ran out, or the service has nothing to say yet. It goes on.
        if (after == isc_info_svc_timeout || after == isc_info_data_not_ready)
            continue;
        if (length == 0)
            return {};
        ++lines;
    }
    return {};
}

namespace {

QString runToItsEnd(const ServiceRequest &request)
{
    ServiceManager service;
    if (const QString refused = service.attach(); !refused.isEmpty())
        return refused;
    return service.run(request);
}

} // namespace

QString runService(const ServiceRequest &request, const ServiceStop &stop)
{
    if (!stop)
        return runToItsEnd(request);
    // The thread owns all it works with: left to itself, it ends with the service, or with the program.
    auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> done = outcome->get_future();
    std::thread([outcome, request] { outcome->set_value(runToItsEnd(request)); }).detach();
    while (done.wait_for(kStopAskedEvery) != std::future_status::ready) {
        if (stop()) {
            workLeftRunning = true;
            return QStringLiteral("interrompido a pedido");
        }
    }
    return done.get();
}

bool engineWorkLeftRunning()
{
    return workLeftRunning;
}

} // namespace repquib
