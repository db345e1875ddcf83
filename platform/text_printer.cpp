/*
 * Sends lines of text to a device or file, or to a print queue through the spooler program. open()
 * settles the path: with a file open, writeBytes() writes straight to it; otherwise the bytes
 * gather in m_job until close() feeds them to the spooler's standard input. A queue job that is
 * never closed is not printed.
 */
#include "platform/text_printer.h"

#include "platform/outside_programs.h"
#include "platform/windows1252.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

#include <utility>

namespace repquib {

namespace {

// One name shared by all printers; the reference lets setSpoolerProgram() replace it.
QString &spoolerProgram()
{
    static QString program = QString::fromLatin1(outside_programs::kSpooler);
    return program;
}

} // namespace

TextPrinterTarget textPrinterTarget(const QString &setting)
{
    // For example, " lpt1 " means the default queue, "/dev/usb/lp0" a file and "Caixa" the queue
    // of that name.
    const QString name = setting.trimmed();
    if (name.isEmpty() || name.compare(QLatin1String("LPT1"), Qt::CaseInsensitive) == 0)
        return {TextPrinterTarget::Kind::DefaultQueue, QString()};
    if (name.startsWith(QLatin1Char('/')))
        return {TextPrinterTarget::Kind::File, name};
    return {TextPrinterTarget::Kind::Queue, name};
}

TextPrinterTarget configuredTextPrinter()
{
    const QSettings settings(QStringLiteral("RepQuib"), QStringLiteral("RepQuib"));
    return textPrinterTarget(settings.value(QStringLiteral("Impressora/Matricial"), QStringLiteral("LPT1")).toString());
}

void TextPrinter::setSpoolerProgram(const QString &program)
{
    spoolerProgram() = program;
}

TextPrinter::TextPrinter(TextPrinterTarget target) : m_target(std::move(target)) {}

TextPrinter::~TextPrinter() = default;

void TextPrinter::open()
{
    m_job.clear();
    if (m_target.kind == TextPrinterTarget::Kind::File) {
        m_file = std::make_unique<QFile>(m_target.name);
        // Unbuffered, so each line goes out as it is written and a failure shows in that write,
        // not at closing.
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw TextPrinterError(m_target.name + QStringLiteral(": ") + m_file->errorString());
    } else if (m_target.name.startsWith(QLatin1Char('-'))) {
        // A queue name is an argument of the spooler, never one of its options.
        throw TextPrinterError(QStringLiteral("Fila de impressão inválida: ") + m_target.name);
    }
    m_open = true;
}

void TextPrinter::writeLine(const QString &line)
{
    // Characters the code page lacks print as "?", one for each.
    writeBytes(toWindows1252(line) + QByteArrayLiteral("\r\n"));
}

void TextPrinter::writeBytes(const QByteArray &bytes)
{
    if (!m_open)
        throw TextPrinterError(QStringLiteral("Impressora não aberta"));
    if (!m_file) {
        m_job += bytes;
        return;
    }
    if (m_file->write(bytes) != bytes.size())
        throw TextPrinterError(m_target.name + QStringLiteral(": ") + m_file->errorString());
}

void TextPrinter::close()
{
    if (!m_open)
        return;
    // Cleared first, so that after a failure below a second close() does nothing instead of
    // sending the job again.
    m_open = false;
    if (m_file) {
        m_file->close();
        m_file.reset();
        return;
    }
    QStringList arguments;
    // Without -d the spooler picks its default queue.
    if (m_target.kind == TextPrinterTarget::Kind::Queue)
        arguments << QStringLiteral("-d") << m_target.name;
    arguments << QStringLiteral("-o") << QStringLiteral("raw");
    QProcess spooler;
    spooler.start(spoolerProgram(), arguments);
    if (!spooler.waitForStarted(10000))
        throw TextPrinterError(spoolerProgram() + QStringLiteral(": ") + spooler.errorString());
    spooler.write(m_job);
    // The end of input tells the spooler that the job is complete; without it, it would go on
    // waiting for more.
    spooler.closeWriteChannel();
    m_job.clear();
    if (!spooler.waitForFinished(60000)) {
        spooler.kill();
        spooler.waitForFinished(1000);
        throw TextPrinterError(spoolerProgram() + QStringLiteral(": ") + spooler.errorString());
    }
    if (spooler.exitStatus() != QProcess::NormalExit || spooler.exitCode() != 0) {
        // The spooler's own error text is the preferred cause; the program's name stands in when
        // it printed none.
        const QString cause = QString::fromLocal8Bit(spooler.readAllStandardError()).trimmed();
        throw TextPrinterError(cause.isEmpty() ? spoolerProgram() + QStringLiteral(" falhou") : cause);
    }
}

} // namespace repquib
