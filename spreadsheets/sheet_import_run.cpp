/*
 * Carries a worksheet import from the start-line field to the closing notice, calling a
 * SheetLineImport at each stage. run() turns away a second start, sets up the guard that restores
 * the idle state and reports database errors, while runLines() makes the checks and then walks the
 * grid rows. The checks come before the controls change, so a run stopped by one alters the
 * rejected list only when a refusal brings its own lines.
 */
#include "spreadsheets/sheet_import_run.h"

#include "data/db_error.h"
#include "spreadsheets/sheet_import_texts.h"
#include "ui/template/busy_repaint.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace repquib {

namespace {

const QString kProcessaCaption = QStringLiteral("PROCESSA");

// Gives the window back its idle state on every way out of a run.
class SheetRunState {
public:
    // Sets just the flag; runLines() disables the button after its checks, and the destructor
    // resets both however far the run came.
    SheetRunState(const SheetImportControls &controls, bool &running) : m_controls(controls), m_running(running)
    {
        m_running = true;
    }
    ~SheetRunState()
    {
        m_controls.button->setText(kProcessaCaption);
        m_controls.button->setEnabled(true);
        if (m_controls.indicator)
            m_controls.indicator->hide();
        m_running = false;
    }
    SheetRunState(const SheetRunState &) = delete;
    SheetRunState &operator=(const SheetRunState &) = delete;

private:
    const SheetImportControls &m_controls;
    bool &m_running;
};

} // namespace

QString SheetLineImport::startLineNotice() const
{
    return kImportStartLine;
}

QString SheetLineImport::noSheetNotice() const
{
    return kImportNoSheet;
}

std::optional<SheetRefusal> SheetLineImport::refusal(int)
{
    return std::nullopt;
}

QString SheetLineImport::doneNotice() const
{
    return kImportDone;
}

SheetImportRun::SheetImportRun(SheetImportControls controls, std::function<void(const QString &)> notice,
                               std::function<void(const QString &)> error)
    : m_controls(controls), m_notice(std::move(notice)), m_error(std::move(error))
{
}

bool SheetImportRun::run(SheetLineImport &lines, const std::function<bool()> &loadSheet)
{
    // Returns before the guard is built, since its destructor would enable the button and clear
    // the flag of the run still going.
    if (m_running)
        return false;
    SheetRunState state(m_controls, m_running);
    try {
        return runLines(lines, loadSheet);
    } catch (const DbError &error) {
        m_error(error.message());
    }
    return false;
}

bool SheetImportRun::runLines(SheetLineImport &lines, const std::function<bool()> &loadSheet)
{
    bool whole = false;
    const int first = m_controls.start->text().trimmed().toInt(&whole);
    if (!whole) {
        m_notice(lines.startLineNotice());
        m_controls.start->setFocus();
        return false;
    }
    lines.prepare();
    if (loadSheet && !loadSheet())
        return false;
    if (lines.firstField(first - 1).isEmpty()) {
        m_notice(lines.noSheetNotice());
        m_controls.start->setFocus();
        return false;
    }
    if (const std::optional<SheetRefusal> refused = lines.refusal(first - 1)) {
        if (!refused->lines.isEmpty()) {
            m_controls.memo->clear();
            m_controls.memo->setReadOnly(false);
            for (const QString &line : refused->lines)
                m_controls.memo->appendPlainText(line);
        }
        m_notice(refused->notice);
        m_controls.start->setFocus();
        return false;
    }

    // A start line of 0 or less reads the rows before the sheet as placeholders.
    m_controls.button->setEnabled(false);
    if (m_controls.indicator)
        m_controls.indicator->show();
    m_controls.memo->clear();
    m_controls.memo->setReadOnly(false);
    // The row loop keeps control until it ends, so a new caption needs a repaint of its own to be
    // seen.
    const auto caption = [this](const QString &text) {
        m_controls.button->setText(text);
        repaintKeepingInput();
    };
    for (int row = first - 1; row < lines.rowCount(); ++row) {
        for (const QString &line : lines.importLine(row, caption))
            m_controls.memo->appendPlainText(line);
        // Asked after the row's rejected lines are listed; this way out skips finish() and returns
        // false, although the rows up to here were handled.
        if (const std::optional<SheetBlockEnd> end = lines.blockEnd()) {
            for (const QString &line : lines.closingLines())
                m_controls.memo->appendPlainText(line);
            m_controls.start->setText(QString::number(end->nextStartLine));
            m_notice(end->notice);
            m_controls.start->setFocus();
            return false;
        }
    }
    // Runs before the closing lines, so a DbError here skips them as well as the notice, while
    // rejected lines already listed stay.
    lines.finish();
    for (const QString &line : lines.closingLines())
        m_controls.memo->appendPlainText(line);
    m_notice(lines.doneNotice());
    return true;
}

} // namespace repquib
