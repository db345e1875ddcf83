#pragma once

#include "platform/report/prepared_report.h"
#include "platform/report/report_expression.h"

#include <QDate>
#include <QHash>

#include <optional>
#include <unordered_map>
#include <vector>

namespace repquib::report {

struct ReportBand;
struct ReportDefinition;
class ReportDataSet;
class ReportObject;

// Lays a layout out on pages: the objects placed on the page and the title on the first
// page, the page header at the top of every page, one item band per row of its data set
// (in columns when the band has several) with the group headers and footers around the
// rows of each group and the detail band's rows under each row, the summary after the
// last row, and the page footer at the bottom of every page. Bands grow with texts that
// need more room, the objects under a grown one moving down with it and a caption with the
// value it names; a group header starts a page rather than end one without its first row,
// a group footer goes to the next page with the last band of its group rather than begin
// a page alone, and so does the summary with the last band above it. An expression that
// names another text object reads it as it prints: in the current row for an object of the
// item band, summed so far for a total.
class ReportPreparer : private NamedObjects {
public:
    explicit ReportPreparer(const ReportDefinition &definition, QDate date = QDate::currentDate());

    PreparedReport prepare();

private:
    double printedValue(const QString &objectName) const override;
    bool objectReads(const QString &objectName, const ReportDataSet *dataSet) const override;
    const ReportObject *named(const QString &objectName) const;

    struct BandInstance {
        double height = 0;
        std::vector<PreparedItem> items; // rects relative to the band's top left corner
    };
    struct Group {
        const ReportBand *header = nullptr;
        const ReportBand *footer = nullptr; // may be null
    };
    // How a band's visible objects are laid out, worked out once per band: from the top
    // down, each with the object it keeps one line with (-1: none), a caption with the
    // value it names.
    struct BandPlan {
        std::vector<std::size_t> order;      // indices into the band's objects
        std::vector<std::ptrdiff_t> partner; // per entry of order: a position in order
    };
    static BandPlan planOf(const ReportBand &band);

    BandInstance render(const ReportBand &band);
    void fillText(PreparedItem &item, const ReportObject &object) const;
    void place(BandInstance band, double x, double y);
    // Places bands one under the other, on a new page when they do not fit on this one
    // below what it already holds.
    void placeTogether(std::vector<BandInstance> bands);
    // Places bands one under the other from where the page has got to, room made already.
    void placeInTurn(std::vector<BandInstance> bands);
    static double stackedHeight(const std::vector<BandInstance> &bands);
    // Starts a new page when that height does not fit below what this page holds.
    void makeRoom(double height);
    // Marks where the bands placed next begin: they keep together on their page.
    void startBlock();
    // Places the summary under the last bands; when it must go to a new page, the last
    // block of bands goes with it rather than leave it alone there.
    void placeSummary(BandInstance summary);
    void startPage();
    void finishPage();
    double dataBottom() const;

    void printItems(const ReportBand &master);
    std::vector<std::vector<QString>> groupKeys(const ReportBand &master) const;
    // The detail band under the current row of the item band, one instance per linked row.
    std::vector<BandInstance> renderDetails(const ReportBand &detail);
    void addSums(const ReportDataSet *driver);
    void resetSums(const ReportBand &band);

    const ReportDefinition &m_definition;
    QDate m_date;
    PreparedReport m_out;
    double m_y = 0;
    double m_pageTop = 0; // where rows start on this page: a row taller than a page still prints
    // The last bands placed together: on which page, from which of its items, from where down.
    struct Block {
        std::size_t page = 0;
        std::size_t firstItem = 0;
        double top = 0;
    };
    std::optional<Block> m_block;
    QHash<const ReportObject *, double> m_sums;
    mutable QHash<QString, const ReportObject *> m_named; // names as written, found once
    std::vector<const ReportObject *> m_summed;
    std::vector<Group> m_groups; // outermost first
    std::unordered_map<const ReportBand *, BandPlan> m_plans;
};

} // namespace repquib::report
