#include "tests/platform/spreadsheet_fixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <xlsxwriter.h>

#include <stdexcept>

namespace repquib::testing {

void writeXlsx(const QString &path, const SheetRows &rows)
{
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(name.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QVariant &cell = rows[r].at(c);
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            if (cell.isNull())
                continue;
            if (cell.typeId() == QMetaType::QString)
                worksheet_write_string(sheet, row, col, cell.toString().toUtf8().constData(), nullptr);
            else
                worksheet_write_number(sheet, row, col, cell.toDouble(), nullptr);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("xlsx fixture not written");
}

bool writeXls(const QString &path, const SheetRows &rows)
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return false;
    QJsonArray sheet;
    for (const QVariantList &row : rows)
        sheet.append(QJsonArray::fromVariantList(row));
    const QString script = QStringLiteral(
        "import json, sys\n"
        "import xlwt\n"
        "rows = json.loads(sys.stdin.read())\n"
        "book = xlwt.Workbook(encoding='utf-8')\n"
        "sheet = book.add_sheet('Plan1')\n"
        "for r, row in enumerate(rows):\n"
        "    for c, cell in enumerate(row):\n"
        "        if cell is not None:\n"
        "            sheet.write(r, c, cell)\n"
        "book.save(sys.argv[1])\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, path});
    if (!process.waitForStarted())
        return false;
    process.write(QJsonDocument(sheet).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && QFile::exists(path);
}

} // namespace repquib::testing
