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

// The text broken at its blanks into lines no wider than `width`; a word wider than that
// stands on a line of its own.
QStringList labelLines(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

class CategoryLabelWrapper : public QObject {
public:
    CategoryLabelWrapper(QChart *chart, QBarCategoryAxis *axis, QStringList labels)
        : QObject(chart), m_axis(axis), m_labels(std::move(labels))
    {
        connect(chart, &QChart::plotAreaChanged, this, &CategoryLabelWrapper::wrap);
    }

private:
    void wrap(const QRectF &plotArea)
    {
        if (m_labels.isEmpty())
            return;
        // Qt Charts cuts a label line wider than a little over half its category.
        const double width = plotArea.width() / static_cast<double>(m_labels.size()) * 0.55;
        const QFontMetricsF metrics(m_axis->labelsFont());
        QStringList wrapped;
        for (const QString &label : std::as_const(m_labels)) {
            QStringList lines = labelLines(label, metrics, width);
            for (QString &line : lines)
                line = line.toHtmlEscaped();
            wrapped << lines.join(QStringLiteral("<br>"));
        }
        wrapped = distinctCategories(wrapped);
        if (wrapped == m_axis->categories())
            return;
        m_axis->clear();
        m_axis->append(wrapped);
    }

    QBarCategoryAxis *m_axis;
    QStringList m_labels;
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

void wrapCategoryLabels(QChart *chart, QBarCategoryAxis *axis, const QStringList &labels)
{
    axis->append(distinctCategories(labels));
    new CategoryLabelWrapper(chart, axis, labels);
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
