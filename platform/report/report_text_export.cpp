/*
 * Turns the placed texts of a report into lines of cells for a spreadsheet, using only their
 * positions on the page. Each page's texts are sorted by height, cut into lines, sorted from left
 * to right and passed through cell(), which fills in page numbers and escapes. The output is
 * gathered in memory and written in one go, and saveText() puts it in a file that appears only on
 * success.
 */
#include "platform/report/report_text_export.h"

#include "platform/report/prepared_report.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_error.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace repquib::report {

namespace {

constexpr double kSameLine = 0.5; // mm

// Whether a spreadsheet program would run the text as a formula: it begins with "=", "+",
// "@", or with a "-" that is not the sign of a number as the reports print numbers
// ("-1.234,56", "-12", "-0,5").
bool runsAsFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@'))
        return true;
    // Accepts thousands in groups of three or plain digits, then an optional decimal part:
    // "-1.234,56" and "-1234" pass as numbers, while "-1.23" and a lone "-" do not and get the
    // apostrophe.
    static const QRegularExpression number(QStringLiteral("^-(\\d{1,3}(\\.\\d{3})*|\\d+)(,\\d+)?$"));
    return first == QLatin1Char('-') && !number.match(text).hasMatch();
}

QString cell(QString text, int page, int pages)
{
    // The markers are replaced first, so that the checks below see the text as it will be written.
    text.replace(PageMarker, QString::number(page)).replace(TotalPagesMarker, QString::number(pages));
    // The apostrophe keeps it a text.
    if (runsAsFormula(text))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added, or those would be doubled too:
        // 5" becomes "5""". An apostrophe added above ends up inside the quotes.
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

} // namespace

void writeText(const PreparedReport &report, QIODevice &device)
{
    QByteArray out("\xEF\xBB\xBF");
    for (int page = 0; page < report.pageCount(); ++page) {
        std::vector<const PreparedItem *> texts;
        for (const PreparedItem &item : report.pages[static_cast<std::size_t>(page)].items) {
            if (item.object && item.object->kind == ObjectKind::Text)
                texts.push_back(&item);
        }
        // Stable, so texts at the same height keep their order in the page.
        std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rect.top() < b->rect.top();
        });
        for (std::size_t first = 0; first < texts.size();) {
            std::size_t end = first + 1;
            // Heights are measured from the line's first text, not from the previous one, so a
            // line cannot drift down: tops 10.0, 10.4 and 10.8 give a line of two and a new one.
            while (end < texts.size() && texts[end]->rect.top() - texts[first]->rect.top() <= kSameLine)
                ++end;
            std::vector<const PreparedItem *> line(texts.begin() + static_cast<std::ptrdiff_t>(first),
                                                   texts.begin() + static_cast<std::ptrdiff_t>(end));
            std::stable_sort(line.begin(), line.end(), [](const PreparedItem *a, const PreparedItem *b) {
                return a->rect.left() < b->rect.left();
            });
            QStringList cells;
            bool any = false;
            for (const PreparedItem *item : line) {
                cells << cell(item->text, page + 1, report.pageCount());
                // A blank text still takes its cell beside others; only a line of nothing but
                // blanks is dropped.
                any = any || !item->text.trimmed().isEmpty();
            }
            if (any)
                out += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
            first = end;
        }
    }
    // A short write fails as well as an error, which returns -1.
    if (device.write(out) != out.size())
        throw ReportError(QStringLiteral("Não foi possível gravar o texto: %1").arg(device.errorString()));
}

void saveText(const PreparedReport &report, const QString &filePath)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(filePath, file.errorString()));
    // If this throws, commit() is not reached and QSaveFile discards what was written, leaving an
    // existing file as it was.
    writeText(report, file);
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(filePath, file.errorString()));
}

} // namespace repquib::report
