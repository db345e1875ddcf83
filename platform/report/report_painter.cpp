#include "platform/report/report_painter.h"

#include "platform/report/prepared_report.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_error.h"
#include "platform/report/report_fonts.h"

#include <QTextLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace repquib::report {

namespace {

// The lines of a wrapped text that its fixed box has room for (the first always):
// what does not fit is cut off, and not drawn over what lies below the box.
QString linesThatFit(const QString &text, const QFont &font, QPaintDevice *device, const QRectF &box)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    int end = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        height += line.height();
        if (end > 0 && height > box.height() + 0.5)
            break;
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return end >= text.size() ? text : text.left(end).trimmed();
}

QString pageText(QString text, int page, int pages)
{
    if (text.contains(PageMarker))
        text.replace(PageMarker, QString::number(page));
    if (text.contains(TotalPagesMarker))
        text.replace(TotalPagesMarker, QString::number(pages));
    return text;
}

void drawFrame(QPainter &painter, const ReportObject &o, const QRectF &r, double dotsPerPoint)
{
    if (o.frameWidth <= 0 || !o.frameSides)
        return;
    painter.setPen(QPen(Qt::black, o.frameWidth * dotsPerPoint));
    if (o.frameSides & Qt::TopEdge)
        painter.drawLine(r.topLeft(), r.topRight());
    if (o.frameSides & Qt::BottomEdge)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (o.frameSides & Qt::LeftEdge)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (o.frameSides & Qt::RightEdge)
        painter.drawLine(r.topRight(), r.bottomRight());
}

void drawPicture(QPainter &painter, const PreparedItem &item, const QRectF &r, double dotsPerMm)
{
    if (item.picture.isNull())
        return;
    if (item.object->pictureStretch) {
        painter.drawImage(r, item.picture);
        return;
    }
    // At its own size: the picture's resolution, 96 dpi when it has none.
    const double pictureDotsPerMm = item.picture.dotsPerMeterX() > 0 ? item.picture.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    const QSizeF size(item.picture.width() / pictureDotsPerMm * dotsPerMm,
                      item.picture.height() / pictureDotsPerMm * dotsPerMm);
    painter.save();
    painter.setClipRect(r);
    painter.drawImage(QRectF(r.topLeft(), size), item.picture);
    painter.restore();
}

} // namespace

QPageLayout pageLayoutOf(const PreparedReport &report)
{
    const bool landscape = report.pageWidth > report.pageHeight;
    const QSizeF portrait = landscape ? QSizeF(report.pageHeight, report.pageWidth) : QSizeF(report.pageWidth, report.pageHeight);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex)
{
    const PreparedPage &page = report.pages.at(static_cast<std::size_t>(pageIndex));
    const QPaintDevice *device = painter.device();
    const double dotsPerMm = device->width() / report.pageWidth;
    const double dotsPerPoint = device->logicalDpiY() / 72.0;
    auto toDevice = [dotsPerMm](const QRectF &mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };

    for (const PreparedItem &item : page.items) {
        const ReportObject &o = *item.object;
        const QRectF r = toDevice(item.rect);
        switch (o.kind) {
        case ObjectKind::Box:
            painter.fillRect(r, o.fill.isValid() ? o.fill : QColor(Qt::black));
            drawFrame(painter, o, r, dotsPerPoint);
            break;
        case ObjectKind::Line:
            painter.setPen(QPen(o.color, std::max(1.0, o.lineWidth * dotsPerPoint)));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectKind::Picture:
            drawPicture(painter, item, r, dotsPerMm);
            break;
        case ObjectKind::Text: {
            if (o.fill.isValid())
                painter.fillRect(r, o.fill);
            drawFrame(painter, o, r, dotsPerPoint);
            if (item.text.isEmpty())
                break;
            painter.setFont(toQFont(o.font));
            painter.setPen(o.color);
            const int flags = static_cast<int>(o.alignment) | (o.wordWrap ? Qt::TextWordWrap : 0);
            QString text = pageText(item.text, pageIndex + 1, report.pageCount());
            if (o.wordWrap && !o.canGrow && !o.stretchToBand)
                text = linesThatFit(text, painter.font(), painter.device(), r);
            painter.drawText(r, flags, text);
            break;
        }
        }
    }
}

void writePdf(const PreparedReport &report, QIODevice &device, const QString &title)
{
    QPdfWriter writer(&device);
    writer.setResolution(ReportResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("RepQuib"));
    writer.setPageLayout(pageLayoutOf(report));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF %1").arg(title));
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, report, i);
    }
    painter.end();
}

} // namespace repquib::report
