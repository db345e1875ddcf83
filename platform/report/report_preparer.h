#pragma once

#include "platform/report/prepared_report.h"

#include <QDate>
#include <QHash>

namespace repquib::report {

struct ReportBand;
struct ReportDefinition;
class ReportObject;

// Lays a layout out on pages: the objects placed on the page and the title on the first
// page, the page header at the top of every page, one item band per row of its data set
// (in columns when the band has several), the summary after the last row, and the page
// footer at the bottom of every page. Bands grow with texts that need more room.
class ReportPreparer {
public:
    explicit ReportPreparer(const ReportDefinition &definition, QDate date = QDate::currentDate());

    PreparedReport prepare();

private:
    struct BandInstance {
        double height = 0;
        std::vector<PreparedItem> items; // rects relative to the band's top left corner
    };

    BandInstance render(const ReportBand &band);
    void fillText(PreparedItem &item, const ReportObject &object) const;
    void place(const BandInstance &band, double x, double y);
    void startPage();
    void finishPage();
    double dataBottom() const;

    const ReportDefinition &m_definition;
    QDate m_date;
    PreparedReport m_out;
    double m_y = 0;
    QHash<const ReportObject *, double> m_sums;
};

} // namespace repquib::report
