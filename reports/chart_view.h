#pragma once

#include "reports/chart_data.h"

#include <QChartView>
#include <QImage>

class QPainter;
class QPrinter;

namespace repquib {

// The chart of a chart window (DBChart1), drawn by Qt Charts from a ChartData: bars or a
// line, the title, a value axis with Brazilian labels (fixed or automatic) and the legend
// where the data asks for one. "3D" draws the bars shaded like cylinders: Qt Charts has
// no depth. Before any data it shows only its design title. It renders itself at any size
// onto an image, a PDF page or a printer, the same drawing as on screen.
class ChartView : public QChartView {
    Q_OBJECT
public:
    explicit ChartView(const QString &designTitle, QWidget *parent = nullptr);

    // Draws the data; a chart shown is always complete.
    void mostra(const ChartData &data);
    // Back to the design title without series (a run that failed shows no partial chart).
    void limpa();
    const ChartData &data() const { return m_data; }
    bool hasData() const { return m_hasData; }

    void set3D(bool on);
    bool is3D() const { return m_3d; }

    // The chart drawn on an image of that size.
    QImage toImage(QSize size) const;
    // A4 in landscape, the chart filling the sheet within margins of 10 mm, its texts at
    // their point sizes. Throws ReportError when the file cannot be written.
    void exportPdf(const QString &path) const;
    // The same page on a printer.
    void print(QPrinter &printer) const;

private:
    void build();
    void render(QPainter &painter, const QRectF &target) const;

    QString m_designTitle;
    ChartData m_data;
    bool m_hasData = false;
    bool m_3d = false;
};

} // namespace repquib
