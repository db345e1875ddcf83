#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace repquib {

// One series of a chart: its name (in the legend), one value per category (bars) or per
// point (line), and whether its bars carry their values.
struct ChartSeries {
    QString name;
    std::vector<double> values;
    bool valueMarks = false;
};

// What a chart builder yields and the chart view draws.
struct ChartData {
    enum class Kind {
        Bars,         // the series' bars side by side within each category
        ColouredBars, // one series, one bar per category, each in its own colour (legend: the categories)
        Line,         // one series, a plain line through dated points
    };
    Kind kind = Kind::Bars;
    QString title;
    QStringList categories;          // bars: one label per category; line: one label per point
    std::vector<double> positions;   // line: where each point stands on the bottom axis (days)
    QDate origin;                    // line: the day at position 0
    std::vector<ChartSeries> series;
    bool legend = false;
    bool fixedAxis = false;          // the value axis from axisMin to axisMax, else automatic
    double axisMin = 0;
    double axisMax = 100;
    int axisDecimals = 2;            // value labels "##,###,##0.00"
};

// A total as chart titles show it: "##,###,###,##0.00" with Brazilian separators.
QString chartAmount(double value);

} // namespace repquib
