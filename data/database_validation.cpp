#include "data/database_validation.h"

#include "data/fb_native.h"
#include "data/firebird_settings.h"

#include <QFile>
#include <QStringList>

#include <ibase.h>

#include <cstring>

namespace repquib {

namespace {

constexpr int kMaxClumplet = 255;
constexpr int kMaxPath = 65535;

void appendShort(QByteArray &block, char tag, const QByteArray &value)
{
    block.append(tag);
    block.append(static_cast<char>(value.size()));
    block.append(value);
}

void appendLong(QByteArray &block, char tag, const QByteArray &value)
{
    block.append(tag);
    block.append(static_cast<char>(value.size() & 0xFF));
    block.append(static_cast<char>((value.size() >> 8) & 0xFF));
    block.append(value);
}

// The service manager, attached with the program's account; detached when this ends.
class ServiceManager {
public:
    ~ServiceManager()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY status = {};
            isc_service_detach(status, &m_handle);
        }
    }

    // Empty when attached, else why not.
    QString attach()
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

    // Starts a full validation of the file; the engine's account of what it found.
    QString validate(const QByteArray &file)
    {
        QByteArray request;
        request.append(static_cast<char>(isc_action_svc_repair));
        appendLong(request, isc_spb_dbname, file);
        request.append(static_cast<char>(isc_spb_options));
        const quint32 options = isc_spb_rpr_validate_db | isc_spb_rpr_full;
        for (int shift = 0; shift < 32; shift += 8)
            request.append(static_cast<char>((options >> shift) & 0xFF));
        ISC_STATUS_ARRAY status = {};
        isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()), request.constData());
        QStringList found;
        if (failed(status))
            found << engineMessages(status);
        // The summary comes with the end of the service's output, also after a refused start.
        if (const QString more = drainOutput(); !more.isEmpty() && !found.contains(more))
            found << more;
        return found.join(QLatin1Char('\n'));
    }

private:
    // Reads the service's output to its end; the failure it ends with, if any.
    QString drainOutput()
    {
        const char item = isc_info_svc_line;
        char buffer[4096];
        for (int lines = 0; lines < 100000; ++lines) {
            ISC_STATUS_ARRAY status = {};
            std::memset(buffer, 0, sizeof buffer);
            isc_service_query(status, &m_handle, nullptr, 0, nullptr, 1, &item, sizeof buffer, buffer);
            if (failed(status))
                return engineMessages(status);
            if (buffer[0] != isc_info_svc_line)
                return {};
            const auto length = static_cast<unsigned short>(isc_vax_integer(buffer + 1, 2));
            if (length == 0)
                return {};
        }
        return {};
    }

    isc_svc_handle m_handle = 0;
};

} // namespace

QString databaseValidationProblems(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    if (file.isEmpty() || file.size() > kMaxPath)
        return QStringLiteral("nome de arquivo inválido");
    ServiceManager service;
    if (const QString refused = service.attach(); !refused.isEmpty())
        return refused;
    // The engine lays its summary out with tabs and line breaks under a heading: only the
    // counts, on one line, for the message window.
    return service.validate(file).remove(QStringLiteral("Summary of validation errors")).simplified();
}

} // namespace repquib
