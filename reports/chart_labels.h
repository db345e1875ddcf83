#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QAbstractBarSeries;
class QBarCategoryAxis;
class QChart;

namespace repquib {

// The texts of a chart that Qt Charts would cut short or print unseen, set so that they read
// whole on screen and in the PDF alike.

// The category labels of a bar chart, whole, centred under their bars: wrapped at their
// blanks into lines as wide as a category, set smaller (down to three quarters of their size)
// while a word is wider than that, a word still too wide broken with a hyphen; placed again
// whenever the chart lays itself out at another size. The axis keeps the categories but
// leaves the printing of them to these labels.
void placeCategoryLabels(QChart *chart, QBarCategoryAxis *axis, const QStringList &labels);

// The values of one bar set written above its bars ("##,###,##0.00"; under a bar below
// zero), placed again whenever the chart lays itself out. A series of Qt Charts marks all
// of its sets or none: the sets left unmarked would still carry their values as text.
// `set` counts from 0 among the series' `sets` sets, which stand side by side in each
// category; `barWidth` is the series' share of a category.
void markBarValues(QChart *chart, QAbstractBarSeries *series, int set, int sets, double barWidth,
                   const std::vector<double> &values);

// Where a date axis puts its labels, for points from `first` to `last` days after `origin`:
// one label a day, every other day, a week, two or four weeks..., as few steps as keep to
// twelve labels, read "dd/MM" ("dd/MM/yy" when the points span more than one year).
std::vector<std::pair<double, QString>> dateAxisLabels(const QDate &origin, double first, double last);

} // namespace repquib
