#include "platform/spreadsheet_reader.h"

#include "platform/processor_time.h"
#include "platform/spreadsheet_wire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cmath>

#include <csignal>

namespace repquib {

namespace {

// The most an answer may take: two million cells of a hundred bytes each.
constexpr qint64 kMaxAnswerBytes = 256LL * 1024 * 1024;
constexpr int kWaitSliceMs = 200;

struct ReaderSettings {
    QString program;
    int processorMs = kReaderProcessorMs;
    int backstopMs = kReaderBackstopMs;
};

ReaderSettings &readerSettings()
{
    static ReaderSettings settings;
    return settings;
}

// A time as the messages give it: "10 s", "2 minutos".
QString durationText(int ms)
{
    if (ms >= 60'000 && ms % 60'000 == 0)
        return QStringLiteral("%1 minutos").arg(ms / 60'000);
    return QStringLiteral("%1 s").arg(spreadsheetNumberText(ms / 1000.0));
}

// The reader took more of its own processor time than it may.
QString processorTimeMessage(const QString &path)
{
    return QStringLiteral("A planilha %1 passou do tempo de leitura: o leitor de planilhas tem %2 de processamento para "
                          "ler uma planilha.")
        .arg(QFileInfo(path).fileName(), durationText(readerSettings().processorMs));
}

// The reader did not end within the backstop on the wall clock.
QString backstopMessage(const QString &path)
{
    return QStringLiteral("A planilha %1 passou do tempo de leitura: o leitor de planilhas não terminou em %2.")
        .arg(QFileInfo(path).fileName(), durationText(readerSettings().backstopMs));
}

QString memoryMessage(const QString &path)
{
    return QStringLiteral("A planilha %1 passou do limite de memória do leitor de planilhas (%2 GB).")
        .arg(QFileInfo(path).fileName())
        .arg(kReaderMemoryBytes >> 30);
}

QString answerMessage(const QString &path)
{
    return QStringLiteral("A planilha %1 passou do limite de %2 MB de texto que o leitor de planilhas entrega.")
        .arg(QFileInfo(path).fileName())
        .arg(kMaxAnswerBytes >> 20);
}

// A number as the messages write it: "2.000.000".
QString countText(long long count)
{
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

// The sheet passes a limit of what the reader reads: the message says which.
QString limitMessage(const SpreadsheetRefused &refusal, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    switch (spreadsheetLimitNamed(refusal.version).value_or(SpreadsheetLimit::Cells)) {
    case SpreadsheetLimit::Cells:
        return QStringLiteral("A planilha %1 passa do limite de %2 células, %3 linhas ou %4 colunas que o sistema lê.")
            .arg(name, countText(kMaxSpreadsheetCells), countText(kMaxSpreadsheetRows), countText(kMaxSpreadsheetColumns));
    case SpreadsheetLimit::Styles:
        return QStringLiteral("A planilha %1 passa do limite de %2 estilos (fontes, formatos de célula...) que o sistema lê.")
            .arg(name, countText(kMaxSpreadsheetStyles));
    case SpreadsheetLimit::Parts:
        return QStringLiteral("A planilha %1 passa do limite de partes do arquivo, ou do tamanho de uma delas, que o "
                              "sistema lê.")
            .arg(name);
    case SpreadsheetLimit::Text:
        return QStringLiteral("A planilha %1 tem uma célula de mais de %2 caracteres, o limite de uma célula.")
            .arg(name, countText(kMaxSpreadsheetCellChars));
    case SpreadsheetLimit::Memory:
        return memoryMessage(path);
    }
    return memoryMessage(path);
}

QString unreadableMessage(const QString &path)
{
    return QStringLiteral("Não foi possível abrir a planilha %1.").arg(QFileInfo(path).fileName());
}

// Where the first formula without its result is: ", a primeira na célula B2 da aba Plan1".
QString formulaPlace(const SpreadsheetRefused &refusal)
{
    if (refusal.cell.isEmpty())
        return {};
    QString place = QStringLiteral(", a primeira na célula %1").arg(refusal.cell);
    if (!refusal.sheet.isEmpty())
        place += QStringLiteral(" da aba %1").arg(refusal.sheet);
    return place;
}

// Why a workbook the reader refused cannot be read, said to the user.
QString refusalMessage(const SpreadsheetRefused &refusal, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    switch (refusal.why) {
    case SpreadsheetRefusal::TooLarge:
        return limitMessage(refusal, path);
    case SpreadsheetRefusal::Unreadable:
        return unreadableMessage(path);
    case SpreadsheetRefusal::Formulas:
        // Opened and saved as it is, the book would keep the same placeholders: LibreOffice
        // does not calculate such a book again when it opens it.
        return QStringLiteral("A planilha %1 tem fórmulas sem o resultado calculado%2: abra-a no LibreOffice ou no "
                              "Excel, recalcule tudo (Ctrl+Shift+F9 no LibreOffice, Ctrl+Alt+F9 no Excel), salve-a e "
                              "tente de novo.")
            .arg(name, formulaPlace(refusal));
    case SpreadsheetRefusal::OlderVersion:
        return QStringLiteral("A planilha %1 está no formato do %2, antigo demais para ser lido: abra-a no Excel ou no "
                              "LibreOffice, salve-a como .xlsx ou .xls e tente de novo.")
            .arg(name, refusal.version.isEmpty() ? QStringLiteral("Excel 4.0 ou anterior") : refusal.version);
    case SpreadsheetRefusal::OpenDocument:
        return QStringLiteral("A planilha %1 está no formato .ods, não suportado: salve-a como .xlsx ou .xls.")
            .arg(name);
    case SpreadsheetRefusal::Encrypted:
        return QStringLiteral("A planilha %1 está protegida por senha: salve-a sem senha e tente de novo.").arg(name);
    case SpreadsheetRefusal::Damaged:
        break;
    }
    return damagedSpreadsheetMessage(path);
}

// An .xlsx (a zip package), an .xls (a compound file) or a workbook of Excel 2.1 to 4.0 (a bare
// record stream beginning with its BOF record), which the reader names.
bool looksLikeWorkbook(const QByteArray &head)
{
    return head.startsWith(QByteArray("PK\x03\x04", 4))
        || head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        || (head.size() >= 2 && head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04));
}

// The limit a reader the system stopped passed: its processor time or its memory; nothing for
// a reader that was not stopped so.
std::optional<QString> stoppedForALimit(const QProcess &reader, const QString &path)
{
    if (reader.exitStatus() != QProcess::CrashExit)
        return std::nullopt;
    if (reader.exitCode() == SIGXCPU)
        return processorTimeMessage(path);
    if (reader.exitCode() == SIGKILL)
        return memoryMessage(path);
    return std::nullopt;
}

// Runs the reader program on the file and returns its answer; throws SpreadsheetError when it
// cannot be started, dies, runs out of time or says something no answer begins with. A reader
// out of time or stopped for the time or memory it took tells a sheet too large to read. Its
// time is the processor time it took itself, which a busy machine does not stretch; the clock
// on the wall only stops a reader that stalls.
QByteArray answerOfReader(const QString &path)
{
    const ReaderSettings &settings = readerSettings();
    QProcess reader;
    reader.setProgram(spreadsheetReaderProgram());
    reader.setArguments({QFileInfo(path).absoluteFilePath()});
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        throw SpreadsheetError(QStringLiteral("NÃO FOI POSSÍVEL INICIAR O LEITOR DE PLANILHAS (%1)")
                                   .arg(QDir::toNativeSeparators(reader.program())));

    const QDeadlineTimer backstop(settings.backstopMs);
    const auto stop = [&reader](const QString &why) {
        reader.kill();
        reader.waitForFinished();
        throw SpreadsheetError(why);
    };
    QByteArray answer;
    while (reader.state() != QProcess::NotRunning) {
        if (backstop.hasExpired())
            stop(backstopMessage(path));
        if (processorTimeMs(reader.processId()).value_or(0) > settings.processorMs)
            stop(processorTimeMessage(path));
        reader.waitForReadyRead(static_cast<int>(std::min<qint64>(backstop.remainingTime(), kWaitSliceMs)));
        answer += reader.readAllStandardOutput();
        if (!canBeginSpreadsheetAnswer(answer))
            stop(damagedSpreadsheetMessage(path));
        if (answer.size() > kMaxAnswerBytes)
            stop(answerMessage(path));
    }
    answer += reader.readAllStandardOutput();
    if (const std::optional<QString> limit = stoppedForALimit(reader, path))
        throw SpreadsheetError(*limit);
    if (answer.size() > kMaxAnswerBytes)
        throw SpreadsheetError(answerMessage(path));
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        throw SpreadsheetError(damagedSpreadsheetMessage(path));
    return answer;
}

} // namespace

QString damagedSpreadsheetMessage(const QString &path)
{
    return QStringLiteral("PLANILHA DANIFICADA OU ILEGÍVEL: %1").arg(QFileInfo(path).fileName());
}

void setSpreadsheetReader(const QString &program, int processorMs, int backstopMs)
{
    readerSettings() = {program, processorMs, backstopMs};
}

QString spreadsheetReaderProgram()
{
    const QString &program = readerSettings().program;
    if (!program.isEmpty())
        return program;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("repquib-planilha"));
}

QString SpreadsheetGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount)
        return {};
    return rows[static_cast<std::size_t>(row)][column];
}

QString spreadsheetNumberText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Ten decimals at most, unless they would lose digits: 1,23E-11 is no 0.
        const QString fixed = QString::number(value, 'f', 10);
        if (QString::number(fixed.toDouble(), 'g', 15) != text)
            return text.toUpper().replace(QLatin1Char('.'), QLatin1Char(','));
        text = fixed;
    }
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

SpreadsheetGrid readSpreadsheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(unreadableMessage(path));
    const QByteArray head = file.read(8);
    file.close();
    if (!looksLikeWorkbook(head))
        throw SpreadsheetError(damagedSpreadsheetMessage(path));

    std::optional<SpreadsheetAnswer> answer = decodeSpreadsheetAnswer(answerOfReader(path));
    if (!answer)
        throw SpreadsheetError(damagedSpreadsheetMessage(path));
    if (const auto *refusal = std::get_if<SpreadsheetRefused>(&*answer))
        throw SpreadsheetError(refusalMessage(*refusal, path));
    return std::get<SpreadsheetGrid>(std::move(*answer));
}

} // namespace repquib
