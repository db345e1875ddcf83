#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class QFile;

namespace repquib {

// Where plain text for the line printer goes. The setting "Impressora/Matricial"
// names it: a path ("/dev/usb/lp0", "/tmp/pedido.txt") is a device or plain file,
// any other name a queue of the printing system, which receives the bytes raw;
// "LPT1" (the default) and an empty setting stand for the system's default queue.
struct TextPrinterTarget {
    enum class Kind { DefaultQueue, Queue, File };
    Kind kind = Kind::DefaultQueue;
    QString name; // the queue or the file
};

TextPrinterTarget textPrinterTarget(const QString &setting);
// The target of the stored setting.
TextPrinterTarget configuredTextPrinter();

// A failure of the printer itself; what() is its cause.
class TextPrinterError : public std::runtime_error {
public:
    explicit TextPrinterError(const QString &cause) : std::runtime_error(cause.toStdString()) {}
};

// One print job of text lines: each line in the Windows code page (composed first, one "?" for
// each character the code page lacks: toWindows1252), ended by CR LF.
// A file receives the lines as they are written; a queue receives the whole job when
// it is closed. Errors are thrown as TextPrinterError.
class TextPrinter {
public:
    explicit TextPrinter(TextPrinterTarget target);
    ~TextPrinter();
    TextPrinter(const TextPrinter &) = delete;
    TextPrinter &operator=(const TextPrinter &) = delete;

    void open();
    void writeLine(const QString &line);
    // Ends the job: closes the file, or hands what was written to the queue.
    void close();
    bool isOpen() const { return m_open; }

    // The program that takes a job for a queue (lp); tests may point it elsewhere.
    static void setSpoolerProgram(const QString &program);

private:
    void writeBytes(const QByteArray &bytes);

    TextPrinterTarget m_target;
    std::unique_ptr<QFile> m_file;
    QByteArray m_job;
    bool m_open = false;
};

} // namespace repquib
