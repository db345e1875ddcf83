#pragma once

#include "platform/report/report_expression.h"

#include <QColor>
#include <QJsonObject>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <vector>

namespace repquib::report {

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ObjectKind { Text, Picture, Line, Box };
// Bands print in this order: the title once; at the top of every page the page header;
// per row of the item band (MasterData) the group headers whose group starts there, the
// row itself, the rows of the detail band under it and the group footers whose group
// ends there; the summary after the last row; the page footer at the bottom of every page.
enum class BandKind { Title, PageHeader, GroupHeader, MasterData, DetailData, GroupFooter, Summary, PageFooter };

// One object of a layout. Positions and sizes are in millimetres from the top left
// corner of its band, or of the printable area for objects placed on the page.
class ReportObject {
public:
    QString name;
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool canGrow = false;       // taller when its text needs it; the band grows with it
    // A wrapped text that does not grow: the lines its box has no room for are cut off
    // without a mark (a line of column captions, whose other words stand in boxes of their
    // own), where otherwise the last line shown ends in an ellipsis.
    bool cutOverflow = false;
    bool stretchToBand = false; // as high as the band below its top
    bool anchorBottom = false;  // keeps its distance to the bottom of a band that grows
    bool visible = true;
    QColor color = Qt::black;
    QColor fill;                // invalid: no fill
    double frameWidth = 0;      // points; frame lines along the sides in frameSides
    Qt::Edges frameSides;
    double lineWidth = 1;       // points, lines only
    bool pictureStretch = false;

    // Where the text keeps off the edges of its box, in millimetres: a framed side
    // holds the text off by the frame's width.
    QMarginsF textMargins() const;

    // The text as the layout defines it, with [DataSet.Field] and the report's own values.
    const QString &text() const { return m_text; }
    // A text set from code is printed as it is: brackets in it are no expression.
    void setText(const QString &text);
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &mask) { m_displayFormat = mask; }

    // Compiled pieces, bound to the report's data sets when the layout loads.
    const std::vector<TextSegment> &segments() const { return m_segments; }
    // A text of literal words only, set in the layout or by code: a caption, or a value
    // the code filled in.
    bool isFixedText() const;
    const Expression &expression() const { return m_expression; } // value of the current rows
    // Summed over the item band's rows: all of them in the summary, those of its group in
    // a group footer; over the detail band's rows when the expression reads its data set.
    const Expression &sum() const { return m_sum; }
    const FieldRef &pictureField() const { return m_picture; }

private:
    friend class ReportLoader;
    QString m_text;
    QString m_displayFormat;
    std::vector<TextSegment> m_segments;
    Expression m_expression;
    Expression m_sum;
    FieldRef m_picture;
};

struct ReportBand {
    QString name;
    BandKind kind = BandKind::Title;
    double height = 0;
    ReportDataSet *dataSet = nullptr; // item and detail bands
    int columns = 1;                   // item band: cells per row, filled left to right
    double columnWidth = 0;
    double columnGap = 0;
    // Group header: the group's key, this text for the current row of the item band
    // ("[Vendas.Cidade]", "[Vendas.Cidade]/[Vendas.Bairro]"); a new group starts where the
    // key changes, so the rows come sorted by it. Headers nest in the order they are listed.
    std::vector<TextSegment> condition;
    // Group footer: the name of its group header.
    QString group;
    // Detail band: under each row of the item band it prints the rows of its data set whose
    // detailField equals the item band's masterField.
    FieldRef detailField;
    FieldRef masterField;
    std::vector<ReportObject> objects;
};

// A whole layout: the sheet, its margins, its bands in printing order, and the objects
// placed on the page outside every band, which print once, on the first page.
struct ReportDefinition {
    QString name;
    double pageWidth = 210;  // mm
    double pageHeight = 297;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    std::vector<ReportObject> pageObjects;
    std::vector<ReportBand> bands;
    // Whatever else the definition file holds, for the code that fills the layout.
    QJsonObject properties;

    // The first band of that kind; null when there is none.
    const ReportBand *band(BandKind kind) const;
    // Every band of that kind, in printing order.
    std::vector<const ReportBand *> bandsOf(BandKind kind) const;
    // The first object of that name, without regard to case; null when there is none.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
};

} // namespace repquib::report
