/*
 * Turns a ChartData into a Qt Charts chart and shows it, or draws it onto an image, a PDF page or
 * a printer. A change of data or of shading rebuilds the whole chart from the stored state through
 * build and newChart; nothing is patched in place. Output goes through render, which builds a
 * second chart from the same state in a hidden view sized for the target, so the visible one is
 * left alone. The image, PDF and print methods just prepare a device and a rectangle before
 * handing over to render.
 */
#include "reports/chart_view.h"

#include "platform/report/display_format.h"
#include "platform/report/report_error.h"
#include "reports/chart_labels.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace repquib {

QString chartAmount(double value)
{
    return report::formatNumber(value, QStringLiteral("##,###,###,##0.00"));
}

namespace {

const QColor kPalette[] = {QColor(231, 76, 60),  QColor(52, 152, 219), QColor(46, 204, 113), QColor(241, 196, 15),
                           QColor(155, 89, 182), QColor(230, 126, 34), QColor(26, 188, 156), QColor(52, 73, 94),
                           QColor(236, 64, 122), QColor(127, 140, 141)};

QColor colourOf(std::size_t index)
{
    // The ten colours repeat: index 10 gives 10 % 10 = 0, the first colour again.
    return kPalette[index % std::size(kPalette)];
}

// A cylinder's light: dark at the edges, bright left of the middle.
QBrush barBrush(const QColor &colour, bool shaded)
{
    if (!shaded)
        return QBrush(colour);
    QLinearGradient light(0, 0, 1, 0);
    // ObjectMode reads the coordinates as fractions of the shape being filled, so one brush fits
    // bars of any width.
    light.setCoordinateMode(QGradient::ObjectMode);
    light.setColorAt(0.0, colour.darker(170));
    light.setColorAt(0.35, colour.lighter(145));
    light.setColorAt(0.65, colour);
    light.setColorAt(1.0, colour.darker(190));
    return QBrush(light);
}

QValueAxis *valueAxis(const ChartData &data, double low, double high)
{
    auto *axis = new QValueAxis;
    // arg replaces just the %1 and leaves a printf pattern: 2 decimals give "%.2f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(data.axisDecimals));
    if (data.fixedAxis) {
        axis->setRange(data.axisMin, data.axisMax);
    } else {
        // Zero stays in the range so that bars have their baseline. With nothing above zero the
        // top is 1.0, which keeps the range from collapsing when all values are 0;
        // applyNiceNumbers then rounds the ends to even ticks.
        axis->setRange(std::min(0.0, low), high > 0 ? high : 1.0);
        axis->applyNiceNumbers();
    }
    return axis;
}

QChart *newChart(const ChartData &data, const QString &title, bool shaded)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setBackgroundBrush(Qt::white);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(10);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);
    chart->legend()->setVisible(data.legend);
    chart->legend()->setAlignment(Qt::AlignRight);

    // Starting both at 0 means low never ends above zero nor high below it, even without data.
    double low = 0;
    double high = 0;
    for (const ChartSeries &series : data.series) {
        for (double v : series.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }

    switch (data.kind) {
    case ChartData::Kind::Bars:
    case ChartData::Kind::ColouredBars: {
        QAbstractBarSeries *bars = nullptr;
        if (data.kind == ChartData::Kind::Bars) {
            bars = new QBarSeries;
            for (std::size_t s = 0; s < data.series.size(); ++s) {
                const ChartSeries &series = data.series[s];
                auto *set = new QBarSet(series.name);
                for (double v : series.values)
                    set->append(v);
                set->setBrush(barBrush(colourOf(s), shaded));
                set->setBorderColor(colourOf(s).darker(150));
                // The series takes ownership of the set, as the chart does of the series and axes
                // added to it, so none is deleted here.
                bars->append(set);
            }
        } else {
            // One set per category, its value in its own category only: stacked, each bar
            // stands alone in its colour, and the legend names them.
            bars = new QStackedBarSeries;
            // This kind draws the first series alone, though the others still widen an automatic
            // axis. The series needs a value for each category: at() throws std::out_of_range when
            // it is shorter.
            const std::vector<double> values = data.series.empty() ? std::vector<double>() : data.series.front().values;
            for (qsizetype c = 0; c < data.categories.size(); ++c) {
                auto *set = new QBarSet(data.categories.at(c));
                // With values 5, 8 and 3, the set of category 1 holds 0, 8, 0, so each stack is as
                // high as its one value.
                for (qsizetype k = 0; k < data.categories.size(); ++k)
                    set->append(k == c ? values.at(static_cast<std::size_t>(c)) : 0.0);
                set->setBrush(barBrush(colourOf(static_cast<std::size_t>(c)), shaded));
                set->setBorderColor(colourOf(static_cast<std::size_t>(c)).darker(150));
                bars->append(set);
            }
        }
        // Shared with markBarValues below, which must place its marks by the same width as the
        // bars drawn.
        constexpr double barWidth = 0.7;
        bars->setBarWidth(barWidth);
        chart->addSeries(bars);
        auto *categories = new QBarCategoryAxis;
        placeCategoryLabels(chart, categories, data.categories);
        chart->addAxis(categories, Qt::AlignBottom);
        // attachAxis works only once both the series and the axis belong to the chart, hence
        // addSeries and addAxis come first.
        bars->attachAxis(categories);
        QValueAxis *values = valueAxis(data, low, high);
        chart->addAxis(values, Qt::AlignLeft);
        bars->attachAxis(values);
        if (data.kind == ChartData::Kind::Bars) {
            const int sets = static_cast<int>(data.series.size());
            // Sets were appended in the order of data.series, so s serves as the index of both.
            for (int s = 0; s < sets; ++s) {
                if (data.series[static_cast<std::size_t>(s)].valueMarks)
                    markBarValues(chart, bars, s, sets, barWidth, data.series[static_cast<std::size_t>(s)].values);
            }
        }
        break;
    }
    case ChartData::Kind::Line: {
        auto *line = new QLineSeries;
        if (!data.series.empty()) {
            line->setName(data.series.front().name);
            const std::vector<double> &values = data.series.front().values;
            // Stops at the shorter list, so a value without a position, or a position without a
            // value, is not plotted.
            for (std::size_t i = 0; i < values.size() && i < data.positions.size(); ++i)
                line->append(data.positions[i], values[i]);
        }
        QPen pen(colourOf(1));
        pen.setWidthF(2.5);
        line->setPen(pen);
        chart->addSeries(line);
        // Fewer labels than points when the days are many, each read whole.
        auto *dates = new QCategoryAxis;
        // Puts each label at its own day instead of midway between two category limits.
        dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        if (data.positions.empty()) {
            dates->setRange(0, 1);
        } else {
            // QCategoryAxis accepts a category only if its value lies above the previous one and
            // its label is new, so the labels must come in rising order of day.
            for (const auto &[day, label] : dateAxisLabels(data.origin, data.positions.front(), data.positions.back()))
                dates->append(label, day);
            // Room at both ends for half a label, off the value axis's labels.
            const double air = 0.5 + (data.positions.back() - data.positions.front()) / 24;
            dates->setRange(data.positions.front() - air, data.positions.back() + air);
        }
        chart->addAxis(dates, Qt::AlignBottom);
        line->attachAxis(dates);
        QValueAxis *values = valueAxis(data, low, high);
        chart->addAxis(values, Qt::AlignLeft);
        line->attachAxis(values);
        break;
    }
    }
    return chart;
}

} // namespace

ChartView::ChartView(const QString &designTitle, QWidget *parent) : QChartView(parent), m_designTitle(designTitle)
{
    setObjectName(QStringLiteral("DBChart1"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::white);
    // Gives the view its first chart; build reads m_designTitle, which the initializer list has
    // already set.
    limpa();
}

void ChartView::build()
{
    setChart(newChart(m_data, m_hasData ? m_data.title : m_designTitle, m_3d)); // the view frees the chart it had
}

void ChartView::mostra(const ChartData &data)
{
    m_data = data;
    m_hasData = true;
    build();
}

void ChartView::limpa()
{
    m_data = ChartData();
    m_hasData = false;
    build();
}

void ChartView::set3D(bool on)
{
    if (m_3d == on)
        return;
    m_3d = on;
    build();
}

// The painter must already be active on its device, whose resolution sets the scale.
void ChartView::render(QPainter &painter, const QRectF &target) const
{
    // A chart of its own, laid out at the target's proportions, so the page does not
    // depend on the window's size.
    QChartView copy;
    // Lets show() below trigger the layout without a window appearing.
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    copy.setRenderHint(QPainter::Antialiasing);
    copy.setChart(newChart(m_data, m_hasData ? m_data.title : m_designTitle, m_3d));
    // Laid out at the target's own size, so that its texts print at their point sizes on
    // paper as on screen.
    const double scale = static_cast<double>(copy.logicalDpiX()) / painter.device()->logicalDpiX();
    copy.resize(QSize(qRound(target.width() * scale), qRound(target.height() * scale)));
    copy.show();
    // The labels wrapped to the laid out categories lay the chart out once more.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    copy.render(&painter, target);
}

QImage ChartView::toImage(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

namespace {

// The sheet less its margins of 10 mm, as the reports have them.
QPageLayout chartPage()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The printable area of a device laid out by chartPage: where its painter begins.
QRectF chartArea(const QPaintDevice &device)
{
    return QRectF(0, 0, device.width(), device.height());
}

} // namespace

void ChartView::exportPdf(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the one at path on commit, so an earlier
    // PDF survives a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw report::ReportError(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString()));
    {
        // The block ends the painter first, which completes the PDF, and then the writer; both
        // must be gone before commit.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setTitle(m_hasData ? m_data.title : m_designTitle);
        writer.setCreator(QStringLiteral("RepQuib"));
        writer.setPageLayout(chartPage());
        QPainter painter(&writer);
        render(painter, chartArea(writer));
    }
    if (!file.commit())
        throw report::ReportError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()));
}

void ChartView::print(QPrinter &printer) const
{
    // Puts the painter's origin at the corner of the printable area, where the rectangle of
    // chartArea starts.
    printer.setFullPage(false);
    printer.setPageLayout(chartPage());
    QPainter painter(&printer);
    render(painter, chartArea(printer));
}

} // namespace repquib
