#pragma once

#include "platform/spreadsheet_reader.h"
#include "spreadsheets/sheet_import_run.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVariantList>

#include <vector>

namespace repquib::testing {

// The controls of an import run without its window, and what the run shows.
struct SheetRunControls {
    QLineEdit start;
    QPushButton button{QStringLiteral("PROCESSA")};
    QPlainTextEdit memo;
    QStringList notices;
    QStringList errors;
    SheetImportRun run{SheetImportControls{&start, &button, nullptr, &memo},
                       [this](const QString &text) { notices << text; },
                       [this](const QString &text) { errors << text; }};

    // Runs from a worksheet line; true when the run went through its last line.
    bool runFrom(int line, SheetLineImport &lines)
    {
        start.setText(QString::number(line));
        return run.run(lines, {});
    }
    QStringList listed() const
    {
        const QString text = memo.toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

// A grid as the worksheet reader gives it: texts, every row as wide as the widest.
inline SpreadsheetGrid sheetGrid(const std::vector<QStringList> &rows)
{
    SpreadsheetGrid grid;
    for (const QStringList &row : rows)
        grid.columnCount = std::max(grid.columnCount, static_cast<int>(row.size()));
    for (QStringList row : rows) {
        while (row.size() < grid.columnCount)
            row << QString();
        grid.rows.push_back(row);
    }
    return grid;
}

} // namespace repquib::testing
