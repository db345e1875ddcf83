#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace repquib {

// What an import window does in a run from a worksheet; the run frame does the rest.
class SheetLineImport {
public:
    virtual ~SheetLineImport() = default;

    // Before the worksheet is looked at (the client import completes its map here).
    virtual void prepare() {}
    // The grid rows of the worksheet.
    virtual int rowCount() const = 0;
    // Field 1 of a grid row, as the check of the first line reads it.
    virtual QString firstField(int row) const = 0;
    // Imports a grid row and returns the lines it adds to the list of rejected lines.
    // caption shows the record in work on the start button. A DbError ends the run.
    virtual QStringList importLine(int row, const std::function<void(const QString &)> &caption) = 0;
    // The lines that close the list after the last row.
    virtual QStringList closingLines() const { return {}; }
};

// The controls a run works with.
struct SheetImportControls {
    QLineEdit *start = nullptr;      // "Digite a partir de qual linha" (worksheet line, from 1)
    QPushButton *button = nullptr;   // "PROCESSA"
    QWidget *indicator = nullptr;    // turns during a run
    QPlainTextEdit *memo = nullptr;  // the rejected lines
};

// The run of "PROCESSA", shared by the import windows: the start line, the window's
// preparation, the workbook asked for when none was shown yet, the check that field 1
// of the first line is not empty, then one step per grid row to the last used line,
// listing the rejected lines as they arise, and the closing notice. However the run
// ends (a notice, a database error shown with its message, the last line) the button
// is enabled again with its caption and the indicator stops.
class SheetImportRun {
public:
    // notice: the message window; error: the error display.
    SheetImportRun(SheetImportControls controls, std::function<void(const QString &)> notice,
                   std::function<void(const QString &)> error);

    // loadSheet: asks for the workbook when the window has not shown one yet; false when
    // the workbook could not be read (the run stops before its first line).
    // Returns true when the run went through its last line.
    bool run(SheetLineImport &lines, const std::function<bool()> &loadSheet);
    bool running() const { return m_running; }

private:
    bool runLines(SheetLineImport &lines, const std::function<bool()> &loadSheet);

    SheetImportControls m_controls;
    std::function<void(const QString &)> m_notice;
    std::function<void(const QString &)> m_error;
    bool m_running = false;
};

} // namespace repquib
