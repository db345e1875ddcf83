#include "platform/report/report_painter.h"

#include "platform/report/line_metrics.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_error.h"
#include "platform/report/report_fonts.h"
#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <optional>

namespace repquib::report {

namespace {

// Where a line wider than its box can be cut before the box's edge: after the last blank
// that starts inside the box (leading blanks count); -1 when the line has no such blank.
qsizetype blankBeforeEdge(const QString &line, const QFontMetricsF &metrics, double width)
{
    for (qsizetype at = line.size() - 1; at >= 0; --at) {
        if (line.at(at).isSpace() && metrics.horizontalAdvance(line.left(at)) <= width)
            return at + 1;
    }
    return -1;
}

// The lines of a wrapped text that its fixed box has room for (the first always), so that
// nothing is drawn over what lies below the box. When some are left over, the last line
// kept ends in an ellipsis: a text is never cut off in silence. Where the layout has the
// rest cut off, it goes without a mark, and a line that runs over the box's edge (a word too
// wide for the box after blanks) ends at its last blank inside the box, the rest cut off
// with the lines below; a line of one word only is left as it is.
QStringList linesThatFit(QStringList lines, const QFontMetricsF &metrics, const LineMetrics &lineMetrics, const QRectF &box,
                         bool cut)
{
    qsizetype room = 1;
    while (room < lines.size() && lineMetrics.height(room + 1) <= box.height() + 0.5)
        ++room;
    if (cut) {
        for (qsizetype i = 0; i < room; ++i) {
            if (metrics.horizontalAdvance(lines[i]) <= box.width() + 0.5)
                continue;
            if (const qsizetype at = blankBeforeEdge(lines[i], metrics, box.width()); at >= 0) {
                lines[i] = lines[i].left(at);
                room = i + 1;
            }
        }
        lines.resize(room);
        return lines;
    }
    if (room >= lines.size())
        return lines;
    const QString rest = lines.mid(room - 1).join(QLatin1Char(' '));
    lines.resize(room);
    QString last = metrics.elidedText(rest, Qt::ElideRight, box.width());
    if (last.endsWith(QChar(0x2026))) {
        last.chop(1);
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        last += QChar(0x2026);
    }
    lines.back() = last;
    return lines;
}

double widestLine(const QFontMetricsF &metrics, const QString &lines)
{
    double widest = 0;
    for (const QString &line : lines.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A wrapping text broken into the lines it is drawn in, in the font it is set in.
struct WrappedText {
    QFont font;
    QStringList lines;
};

// What a wrapping text's lines depend on besides its font: its box and whether the box is
// fixed and cuts what overflows it.
struct WrapKey {
    QString text;
    double width;
    bool fixed;
    double height; // of a fixed box; 0 for one that grows
    bool cut;
    bool operator==(const WrapKey &) const = default;
};

size_t qHash(const WrapKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.width, k.fixed, k.height, k.cut);
}

// The fonts of the layout's texts as drawn on one device, each made once, with the width
// of every text measured in it, the sizes it is set smaller to and the lines of its
// wrapping texts: a layout uses a handful of fonts, and prints its captions and many of its
// values over and over on every page.
class PaintFonts {
public:
    explicit PaintFonts(QPaintDevice *device) : m_device(device) {}

    // A font at one size, with its metrics on the device.
    struct Sized {
        QFont font;
        QFontMetricsF metrics;
        LineMetrics lines;
    };

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        LineMetrics lines;
        QHash<QString, double> widths; // the widest line of a text
        QHash<double, Sized> smaller;  // by point size
        QHash<WrapKey, WrappedText> wrapped;
    };

    Entry &entry(const ReportFont &font)
    {
        const Key key{font.family, font.size, font.bold, font.italic, font.underline};
        auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            QFont qfont = toQFont(font);
            QFontMetricsF metrics(qfont, m_device);
            const LineMetrics lines = lineMetrics(qfont, m_device);
            found = m_entries.emplace(key, Entry{std::move(qfont), std::move(metrics), lines, {}, {}, {}});
        }
        return *found;
    }

    // The entry's font as set smaller (or at its own size), with its metrics.
    const Sized &sized(Entry &entry, const QFont &font)
    {
        const double size = font.pointSizeF();
        auto found = entry.smaller.constFind(size);
        if (found == entry.smaller.constEnd())
            found = entry.smaller.insert(size, Sized{font, QFontMetricsF(font, m_device), lineMetrics(font, m_device)});
        return *found;
    }

    // A text of an object that wraps, set smaller until its widest word and, in a box that
    // does not grow, its lines fit, and broken into lines; what is measured is drawn. A text
    // whose overflow the layout cuts off keeps its size.
    const WrappedText &wrapped(Entry &entry, const ReportObject &o, const QString &text, const QRectF &box)
    {
        const bool fixed = !o.canGrow && !o.stretchToBand;
        const WrapKey key{text, box.width(), fixed, fixed ? box.height() : 0, fixed && o.cutOverflow};
        if (const auto known = entry.wrapped.constFind(key); known != entry.wrapped.constEnd())
            return *known;
        const TextFit fit = key.cut ? TextFit{} : fitWrapped(entry.font, text, box.width(), key.height, m_device);
        WrappedText out;
        out.font = scaledFont(entry.font, fit.scale);
        out.lines = wrappedLines(out.font, text, box.width(), fit.breakWords, m_device);
        if (fixed) {
            const Sized &set = sized(entry, out.font);
            out.lines = linesThatFit(std::move(out.lines), set.metrics, set.lines, box, o.cutOverflow);
        }
        if (entry.wrapped.size() >= 20000)
            entry.wrapped.clear();
        return *entry.wrapped.insert(key, std::move(out));
    }

    static double naturalWidth(Entry &entry, const QString &text)
    {
        if (const auto known = entry.widths.constFind(text); known != entry.widths.constEnd())
            return *known;
        if (entry.widths.size() >= 20000)
            entry.widths.clear();
        const double width = widestLine(entry.metrics, text);
        entry.widths.insert(text, width);
        return width;
    }

    // Sets the font on the painter unless it is the one this painting set last.
    void select(QPainter &painter, const QFont &font)
    {
        if (m_selected && *m_selected == font)
            return;
        painter.setFont(font);
        m_selected = font;
    }

private:
    struct Key {
        QString family;
        double size;
        bool bold;
        bool italic;
        bool underline;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.family, k.size, k.bold, k.italic, k.underline);
    }

    QPaintDevice *m_device;
    QHash<Key, Entry> m_entries;
    std::optional<QFont> m_selected;
};

// A text that does not wrap and runs into the air it keeps clear inside its box (in device
// units, apart from whatever the next box holds) is set smaller, down to the smallest size;
// what is still too wide is cut short with an ellipsis in the item's first field, so that
// the text never runs over what stands beside it and what follows the field stays whole.
// One figure is never cut short: it is set smaller still, as far as its box makes it.
// `natural` is the text's widest line in the font as given.
QString fittedText(const PreparedItem &item, const QString &text, QFont &font, double natural, QPaintDevice *device,
                   double boxWidth, double air)
{
    const double width = fittedWidth(boxWidth, air);
    if (natural <= width)
        return text;
    const double smallest = isFigureWord(text) ? 0.0 : smallestScale(font);
    font = scaledFont(font, shrunkToFit(font, width, smallest, device,
                                        [&text](const QFontMetricsF &metrics) { return widestLine(metrics, text); }));
    const QFontMetricsF metrics(font, device);
    if (widestLine(metrics, text) <= width)
        return text;

    if (!text.contains(QLatin1Char('\n'))) {
        // Page numbers change the text's length, and an empty field cannot give way:
        // then the whole text does.
        const bool spanKnown = item.yieldLength > 0 && text.size() == item.text.size();
        const qsizetype from = spanKnown ? item.yieldFrom : 0;
        const QString field = text.mid(from, spanKnown ? item.yieldLength : text.size());
        const QString before = text.left(from);
        const QString after = text.mid(from + field.size());
        auto shortened = [&](qsizetype keep) {
            QString kept = field.left(keep);
            while (!kept.isEmpty() && kept.back().isSpace())
                kept.chop(1);
            return before + kept + QChar(0x2026) + after;
        };
        if (metrics.horizontalAdvance(shortened(0)) <= width) {
            qsizetype low = 0; // the most characters of the field that fit
            qsizetype high = field.size();
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (metrics.horizontalAdvance(shortened(middle)) <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            return shortened(low);
        }
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

// How far a line set smaller moves down (up when negative) to stand on the baseline it
// would have at its own size, so that it keeps the line of the captions beside it.
double baselineShift(const LineMetrics &own, const LineMetrics &smaller, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignBottom)
        return smaller.descent - own.descent;
    if (alignment & Qt::AlignVCenter)
        return (own.ascent - smaller.ascent) - (own.height(1) - smaller.height(1)) / 2;
    return own.ascent - smaller.ascent;
}

// Draws the lines of a text in its box, each under the one before by the report's line
// metrics, aligned in the box as its object is. Drawn line by line at their baselines:
// drawing into the box would set the lines by the font's own metrics and cut off what
// rises above the box, the accents of capitals in the first line.
void drawLines(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QStringList &lines,
               const QFontMetricsF &metrics, const LineMetrics &lineMetrics)
{
    const double height = lineMetrics.height(lines.size());
    double top = box.top();
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    double baseline = top + lineMetrics.ascent;
    for (const QString &line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        const double width = metrics.horizontalAdvance(line.left(end));
        double x = box.left();
        if (alignment & Qt::AlignRight)
            x = box.right() - width;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - width) / 2;
        painter.drawText(QPointF(x, baseline), line);
        baseline += lineMetrics.lineSpacing;
    }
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

namespace {

void paintPageWith(QPainter &painter, const PreparedReport &report, int pageIndex, PaintFonts &fonts)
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
            const QMarginsF margins = o.textMargins();
            QRectF box = r.marginsRemoved(QMarginsF(margins.left() * dotsPerMm, margins.top() * dotsPerMm,
                                                          margins.right() * dotsPerMm, margins.bottom() * dotsPerMm));
            PaintFonts::Entry &fontEntry = fonts.entry(o.font);
            QFont font = fontEntry.font;
            QPaintDevice *device = painter.device();
            const QString text = pageText(item.text, pageIndex + 1, report.pageCount());
            QStringList lines;
            if (item.wraps) {
                font = scaledFont(font, item.wrapScale);
                lines = wrappedLines(font, text, box.width(), item.wrapBreaksWords, device);
            } else if (!o.wordWrap) {
                lines = fittedText(item, text, font, PaintFonts::naturalWidth(fontEntry, text), device, box.width(),
                                   FittedTextAir * dotsPerMm)
                            .split(QLatin1Char('\n'));
                if (font.pointSizeF() < fontEntry.font.pointSizeF())
                    box.translate(0, baselineShift(fontEntry.lines, fonts.sized(fontEntry, font).lines, o.alignment));
            } else {
                const WrappedText &wrapped = fonts.wrapped(fontEntry, o, text, box);
                font = wrapped.font;
                lines = wrapped.lines;
            }
            fonts.select(painter, font);
            painter.setPen(o.color);
            if (font == fontEntry.font) {
                drawLines(painter, box, o.alignment, lines, fontEntry.metrics, fontEntry.lines);
            } else {
                const PaintFonts::Sized &set = fonts.sized(fontEntry, font);
                drawLines(painter, box, o.alignment, lines, set.metrics, set.lines);
            }
            break;
        }
        }
    }
}

} // namespace

void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex)
{
    PaintFonts fonts(painter.device());
    paintPageWith(painter, report, pageIndex, fonts);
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
    PaintFonts fonts(&writer);
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPageWith(painter, report, i, fonts);
    }
    painter.end();
}

} // namespace repquib::report
