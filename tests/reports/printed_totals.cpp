/*
 * Checks the totals of a prepared report against the numbers printed above them. One pass over the
 * pages' items, in their stored order, collects each number of the item band with its right edge;
 * when an item with a sum expression comes up, the collected numbers ending at the same place are
 * added and compared with it. A group footer adds from the first row after its last printing,
 * other bands from the first row of the report.
 */
#include "tests/reports/printed_totals.h"

#include "platform/report/report_definition.h"
#include "tests/printout/pdf_word_boxes.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace repquib::testing {

namespace {

// Where two right-aligned numbers end at the same place.
constexpr double kSameEdge = 0.5; // mm

// The units are ten-thousandths, so 12345 becomes 1.2345. Whole units keep the sums exact.
QString printedText(qint64 units)
{
    return QString::number(static_cast<double>(units) / 10000, 'f', 4);
}

// One number of an item row, not the whole row: a line with pieces and amount gives two entries.
struct PrintedRow {
    double right;
    qint64 units;
};

} // namespace

QStringList printedTotalFaults(const report::PreparedReport &prepared)
{
    // Keyed by address, so the report's definition must stay in place while the items are looked
    // up.
    QHash<const report::ReportObject *, const report::ReportBand *> bandOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            bandOf.insert(&object, &band);
    }
    QStringList faults;
    std::vector<PrintedRow> rows;
    QHash<const report::ReportBand *, std::size_t> groupStart; // by footer: its group's first row
    std::vector<const report::ReportBand *> closed;            // footers printed since the last row
    for (std::size_t p = 0; p < prepared.pages.size(); ++p) {
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            const report::ReportBand *band = bandOf.value(item.object);
            if (!band || item.object->kind != report::ObjectKind::Text)
                continue;
            const std::optional<qint64> number = printedNumber(item.text);
            if (band->kind == report::BandKind::MasterData && number) {
                // The first number after a footer opens that footer's next group. Footers printed
                // together, such as those of nested groups, all start here.
                for (const report::ReportBand *footer : closed)
                    groupStart.insert(footer, rows.size());
                closed.clear();
                rows.push_back({item.rect.right(), *number});
                continue;
            }
            if (item.object->sum().isEmpty() || !number)
                continue;
            const bool groupTotal = band->kind == report::BandKind::GroupFooter;
            // A footer without an entry belongs to the first group, which starts at row 0.
            const std::size_t from = groupTotal ? groupStart.value(band) : 0;
            qint64 sum = 0;
            for (std::size_t r = from; r < rows.size(); ++r) {
                if (std::abs(rows[r].right - item.rect.right()) < kSameEdge)
                    sum += rows[r].units;
            }
            if (sum != *number) {
                faults << QStringLiteral("page %1: the total %2 at %3 mm sums rows printed as %4")
                              .arg(p + 1)
                              .arg(item.text, QString::number(item.rect.right(), 'f', 1), printedText(sum));
            }
            // A footer with several totals is noted once, and its start stays unchanged until the
            // next row, so all its totals add the same rows.
            if (groupTotal && std::find(closed.begin(), closed.end(), band) == closed.end())
                closed.push_back(band);
        }
    }
    return faults;
}

} // namespace repquib::testing
