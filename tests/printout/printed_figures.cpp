/*
 * Tags the texts of a prepared report with the kind of band they print in, then finds figures
 * among them by position or by field. The list from printedTexts feeds besideCaption, which takes
 * a pattern built by captionOf, and itemColumn. Both lists hold pointers into the prepared report,
 * so it must outlive them.
 */
#include "tests/printout/printed_figures.h"

#include "tests/printout/pdf_word_boxes.h"

#include <QHash>

namespace repquib::testing {

std::vector<PrintedText> printedTexts(const report::PreparedReport &prepared)
{
    // Keyed by address: an item finds its band only if it points at an object inside this very
    // definition; otherwise the lookup below falls back to PageHeader.
    QHash<const report::ReportObject *, report::BandKind> bandOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            bandOf.insert(&object, band.kind);
    }
    std::vector<PrintedText> out;
    for (const report::PreparedPage &page : prepared.pages) {
        for (const report::PreparedItem &item : page.items) {
            if (item.object->kind == report::ObjectKind::Text)
                out.push_back({&item, bandOf.value(item.object, report::BandKind::PageHeader)});
        }
    }
    return out;
}

QRegularExpression captionOf(const char *text)
{
    QStringList words = QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Escaping keeps the dot of "Tot.Bruto" literal. The words may also touch: "Valor Total"
    // matches "ValorTotal".
    for (QString &word : words)
        word = QRegularExpression::escape(word);
    return QRegularExpression(QStringLiteral("^\\s*") + words.join(QStringLiteral("\\s*")) + QStringLiteral("\\s*$"));
}

std::optional<qint64> besideCaption(const std::vector<PrintedText> &texts, const QRegularExpression &caption)
{
    // When several summary texts match, the last one becomes the label.
    const report::PreparedItem *label = nullptr;
    for (const PrintedText &p : texts) {
        if (p.band == report::BandKind::Summary && caption.match(p.item->text).hasMatch())
            label = p.item;
    }
    if (!label)
        return std::nullopt;
    const QRectF line = label->rect;
    std::optional<qint64> figure;
    double nearest = 1e9;
    for (const PrintedText &p : texts) {
        const QRectF box = p.item->rect;
        const bool sameLine = box.top() < line.bottom() && line.top() < box.bottom();
        // With a label ending at 40, boxes starting from 39.5 on count as beside it; on equal gaps
        // the first number stays.
        const double gap = box.left() - line.right();
        if (p.band != report::BandKind::Summary || !sameLine || gap < -0.5 || gap >= nearest)
            continue;
        // A text that is no number leaves nearest unchanged, so it cannot hide a number further
        // right.
        if (const std::optional<qint64> number = printedNumber(p.item->text)) {
            figure = number;
            nearest = gap;
        }
    }
    return figure;
}

std::vector<const report::PreparedItem *> itemColumn(const std::vector<PrintedText> &texts, const QString &field)
{
    std::vector<const report::PreparedItem *> column;
    for (const PrintedText &p : texts) {
        if (p.band == report::BandKind::MasterData && p.item->object->text() == field)
            column.push_back(p.item);
    }
    return column;
}

QString shownUnits(qint64 units)
{
    // 12345600 gives "1234.5600": QString::number writes a decimal point and no thousands
    // separators.
    return QString::number(static_cast<double>(units) / 10000, 'f', 4);
}

} // namespace repquib::testing
