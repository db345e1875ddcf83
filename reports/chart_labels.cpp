#include "reports/chart_labels.h"

#include "platform/report/display_format.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>

#include <algorithm>
#include <cmath>

namespace repquib {

namespace {

// Category labels as the axis needs them: distinct and not empty. A repeated or empty label
// gets zero-width spaces, which print nothing.
QStringList distinctCategories(const QStringList &labels)
{
    QStringList out;
    for (const QString &label : labels) {
        QString shown = label;
        while (shown.isEmpty() || out.contains(shown))
            shown += QChar(0x200B);
        out << shown;
    }
    return out;
}

// A word wider than `width` broken into pieces that fit, each but the last ended by a hyphen.
QStringList wordPieces(const QString &word, const QFontMetricsF &metrics, double width)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c + QLatin1Char('-')) > width) {
            pieces << piece + QLatin1Char('-');
            piece.clear();
        }
        piece += c;
    }
    pieces << piece;
    return pieces;
}

// The text broken at its blanks into lines no wider than `width`; a word wider than that
// is broken too, so that every letter prints.
QStringList labelLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    QString line;
    for (const QString &whole : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList pieces = metrics.horizontalAdvance(whole) > width ? wordPieces(whole, metrics, width) : QStringList{whole};
        for (const QString &word : pieces) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && (metrics.horizontalAdvance(longer) > width || line.endsWith(QLatin1Char('-')))) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

// The widest word of the labels in that font.
double widestWord(const QStringList &labels, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &label : labels) {
        for (const QString &word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

// The category labels drawn by the chart's side rather than the axis's: Qt Charts cuts a
// label at well under its category's width (its axis shared among two more than the
// categories), so long names lost their ends. Each label stands centred under its bar in
// lines as wide as the bar's category, set smaller when a word is wider; the chart's bottom
// margin makes room for the tallest.
class CategoryLabels : public QObject {
public:
    CategoryLabels(QChart *chart, QBarCategoryAxis *axis, QStringList labels)
        : QObject(chart), m_chart(chart), m_axis(axis), m_labels(std::move(labels)), m_margins(chart->margins())
    {
        axis->setLabelsVisible(false);
        connect(chart, &QChart::plotAreaChanged, this, &CategoryLabels::place);
    }

private:
    // The axis's label font (as the chart's theme gave it), set smaller, down to three
    // quarters of its size, until the widest word fits.
    QFont fittingFont(double width) const
    {
        QFont font = m_axis->labelsFont();
        const double size = font.pointSizeF();
        if (size <= 0)
            return font;
        for (double smaller = size; smaller >= size * 0.75 - 0.01; smaller -= 0.25) {
            font.setPointSizeF(smaller);
            if (widestWord(m_labels, font) <= width)
                break;
        }
        return font;
    }

    void place(const QRectF &plotArea)
    {
        if (m_labels.isEmpty())
            return;
        const double category = plotArea.width() / static_cast<double>(m_labels.size());
        constexpr double kGap = 6; // between the labels of neighbouring bars
        const QFont font = fittingFont(category - kGap);
        const QFontMetricsF metrics(font);
        qDeleteAll(m_lines);
        m_lines.clear();
        int tallest = 0;
        for (qsizetype c = 0; c < m_labels.size(); ++c) {
            const QStringList lines = labelLines(m_labels.at(c), metrics, category - kGap);
            tallest = std::max(tallest, static_cast<int>(lines.size()));
            const double middle = plotArea.left() + (static_cast<double>(c) + 0.5) * category;
            for (qsizetype l = 0; l < lines.size(); ++l) {
                auto *line = new QGraphicsSimpleTextItem(lines.at(l), m_chart);
                line->setFont(font);
                line->setBrush(m_axis->labelsBrush());
                line->setPos(middle - metrics.horizontalAdvance(lines.at(l)) / 2,
                             plotArea.bottom() + kPadding + static_cast<double>(l) * metrics.lineSpacing());
                m_lines.push_back(line);
            }
        }
        // Room under the plot for the tallest label; laying the chart out again places them anew.
        QMargins margins = m_margins;
        margins.setBottom(m_margins.bottom() + static_cast<int>(std::ceil(tallest * metrics.lineSpacing() + kPadding)));
        if (margins != m_chart->margins())
            m_chart->setMargins(margins);
    }

    static constexpr double kPadding = 4; // between the plot and the labels

    QChart *m_chart;
    QBarCategoryAxis *m_axis;
    QStringList m_labels;
    QMargins m_margins; // as the chart has them
    std::vector<QGraphicsSimpleTextItem *> m_lines; // the chart's children
};

class BarValueMarks : public QObject {
public:
    BarValueMarks(QChart *chart, QAbstractBarSeries *series, int set, int sets, double barWidth, const std::vector<double> &values)
        : QObject(chart), m_chart(chart), m_series(series), m_values(values)
    {
        QFont font = chart->font();
        font.setPointSizeF(7);
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto *mark = new QGraphicsSimpleTextItem(report::formatNumber(values[i], QStringLiteral("##,###,##0.00")), chart);
            mark->setFont(font);
            mark->setZValue(100);
            m_marks.push_back(mark);
        }
        // The middle of the set's bar within its category.
        m_offset = -barWidth / 2 + (set + 0.5) * barWidth / sets;
        connect(chart, &QChart::plotAreaChanged, this, &BarValueMarks::place);
    }

private:
    void place()
    {
        for (std::size_t i = 0; i < m_marks.size(); ++i) {
            const double value = m_values[i];
            const QPointF at = m_chart->mapToPosition(QPointF(static_cast<double>(i) + m_offset, value), m_series);
            const QRectF box = m_marks[i]->boundingRect();
            m_marks[i]->setPos(at.x() - box.width() / 2, value >= 0 ? at.y() - box.height() - 1 : at.y() + 1);
        }
    }

    QChart *m_chart;
    QAbstractBarSeries *m_series;
    std::vector<double> m_values;
    std::vector<QGraphicsSimpleTextItem *> m_marks; // the chart's children
    double m_offset = 0;
};

} // namespace

void placeCategoryLabels(QChart *chart, QBarCategoryAxis *axis, const QStringList &labels)
{
    axis->append(distinctCategories(labels));
    new CategoryLabels(chart, axis, labels);
}

void markBarValues(QChart *chart, QAbstractBarSeries *series, int set, int sets, double barWidth,
                   const std::vector<double> &values)
{
    new BarValueMarks(chart, series, set, sets, barWidth, values);
}

std::vector<std::pair<double, QString>> dateAxisLabels(const QDate &origin, double first, double last)
{
    std::vector<std::pair<double, QString>> labels;
    if (!origin.isValid() || last < first)
        return labels;
    constexpr int kMostLabels = 12;
    const double span = last - first;
    int step = 1;
    for (int days : {1, 2, 7, 14, 28, 56, 91, 182, 364}) {
        step = days;
        if (span / days < kMostLabels)
            break;
    }
    const QDate from = origin.addDays(static_cast<qint64>(std::llround(first)));
    const QDate to = origin.addDays(static_cast<qint64>(std::llround(last)));
    const QString form = from.year() == to.year() ? QStringLiteral("dd/MM") : QStringLiteral("dd/MM/yy");
    for (double day = first; day <= last + 0.01; day += step)
        labels.emplace_back(day, origin.addDays(static_cast<qint64>(std::llround(day))).toString(form));
    return labels;
}

} // namespace repquib
