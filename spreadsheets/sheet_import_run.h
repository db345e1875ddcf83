#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace repquib {

// A run refused before its first line: the notice and the lines that tell why.
struct SheetRefusal {
    QString notice;
    QStringList lines;
};

// A line that ends a block of the worksheet: the run stops there with its notice and the
// start line moves to the line where the next run begins.
struct SheetBlockEnd {
    QString notice;
    int nextStartLine = 0; // worksheet line, from 1
};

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
    // The lines that close the list after the last row, or the row that ended a block.
    virtual QStringList closingLines() const { return {}; }

    // The notices of a start line that is no whole number, and of a first line whose
    // field 1 is empty.
    virtual QString startLineNotice() const;
    virtual QString noSheetNotice() const;
    // After the first line was checked, before anything changes: a reason to refuse the
    // whole run (firstRow is the grid row of the first line).
    virtual std::optional<SheetRefusal> refusal(int firstRow);
    // Set by importLine when the row ended a block: the run stops after it.
    virtual std::optional<SheetBlockEnd> blockEnd() const { return std::nullopt; }
    // After the last row: the writes a run keeps until its end. A DbError ends the run
    // without the closing notice.
    virtual void finish() {}
    // The notice of a run that went through its last line.
    virtual QString doneNotice() const;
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
