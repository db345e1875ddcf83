/*
 * Checks where words land in a printed PDF against the report it was printed from, and gives back
 * each fault as a sentence, so an empty list means that nothing was found. pdfWordBoxes has
 * pdftotext list the words with their boxes, turned into millimetres, and the fault functions take
 * those pages, most of them beside the prepared report. Pages of the two are matched by index, and
 * texts are compared after the same normalisation on both sides. The last two functions work apart
 * from this: one reads font sizes straight from the PDF's bytes, the other turns a printed number
 * into an exact integer. Nothing is kept between calls but compiled patterns.
 */
#include "tests/printout/pdf_word_boxes.h"

#include "platform/report/report_definition.h"
#include "tests/patience.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace repquib::testing {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so a sheet 595 points wide comes to 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72;
// How far two boxes may touch before it shows on paper: glyph boxes hold some air
// above the capitals and below the baseline.
constexpr double kTolerance = 0.15; // mm

// The common area must pass the tolerance both ways: boxes sharing a strip 2 mm wide and 0.1 mm
// high only touch, while 0.2 by 0.2 mm is an overlap.
bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    return common.width() > kTolerance && common.height() > kTolerance;
}

// The outer box is grown by the tolerance on each side first, so a word that sticks out by 0.1 mm
// still counts as inside.
bool inside(const QRectF &inner, const QRectF &outer)
{
    return outer.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(inner);
}

// A word belongs to a text's box when it lies within the box's width and its middle
// within the box's height: a glyph box may stand a little above a box it was set in.
bool heldBy(const QRectF &word, const QRectF &box)
{
    return word.left() >= box.left() - kTolerance && word.right() <= box.right() + kTolerance
           && word.center().y() >= box.top() && word.center().y() <= box.bottom();
}

// Names a word in a fault by its text and its top left corner. All three values go into one arg
// call, so a word that itself holds "%2" is not taken for a placeholder.
QString where(const PdfWord &word)
{
    return QStringLiteral("\"%1\" (%2, %3 mm)")
        .arg(word.text, QString::number(word.box.x(), 'f', 1), QString::number(word.box.y(), 'f', 1));
}

double attribute(const QXmlStreamReader &xml, const char *name)
{
    // Reads an attribute given in points as millimetres; one that is absent or no number gives 0.
    return xml.attributes().value(QLatin1String(name)).toDouble() * kMmPerPoint;
}

// A stroke along one side of a rectangle, as wide as the pen.
QRectF stroke(QPointF from, QPointF to, double widthPoints)
{
    // Half the pen goes to each side of the line: a pen of 1 point gives a band about 0.35 mm
    // thick. Without this a level or upright line would have no area and could not overlap a word.
    // normalized() lets the ends come in either order.
    const double half = widthPoints * kMmPerPoint / 2;
    return QRectF(from, to).normalized().adjusted(-half, -half, half, half);
}

// What the report says should stand on one page, sorted by how a word may meet it: not crossed by
// a rule, not halfway over a shaded area, and held by the box of a text that contains it.
struct PageMarks {
    std::vector<QRectF> rules;  // lines, boxes and frame sides
    std::vector<QRectF> shaded; // filled text cells and boxes: a word lies wholly inside or outside
    // Each text's box with its text as the PDF should show it; blank texts are kept here, and the
    // checks pass over them.
    std::vector<std::pair<QRectF, QString>> texts;
};

// Sorts a page's items into marks. One text can give several: its fill a shaded area, each side of
// its frame a rule, and its words an entry in texts. pageNumber counts from 1, as it is printed.
PageMarks marksOf(const report::PreparedPage &page, int pageNumber, int pageCount)
{
    using report::ObjectKind;
    PageMarks marks;
    for (const report::PreparedItem &item : page.items) {
        const report::ReportObject &o = *item.object;
        const QRectF &r = item.rect;
        switch (o.kind) {
        case ObjectKind::Line:
            if (r.width() < 0.01 || r.height() < 0.01) // the layouts draw no slanted lines
                marks.rules.push_back(stroke(r.topLeft(), r.bottomRight(), o.lineWidth));
            break;
        case ObjectKind::Box:
            // A box with a fill is a shaded area a text may stand on; one without is drawn
            // black, a rule.
            (o.fill.isValid() ? marks.shaded : marks.rules).push_back(r);
            break;
        case ObjectKind::Picture:
            break;
        case ObjectKind::Text: {
            if (o.fill.isValid())
                marks.shaded.push_back(r);
            // Each side becomes a thin rule of its own. The whole frame taken as one rectangle
            // would overlap the very words it surrounds.
            if (o.frameWidth > 0) {
                if (o.frameSides & Qt::TopEdge)
                    marks.rules.push_back(stroke(r.topLeft(), r.topRight(), o.frameWidth));
                if (o.frameSides & Qt::BottomEdge)
                    marks.rules.push_back(stroke(r.bottomLeft(), r.bottomRight(), o.frameWidth));
                if (o.frameSides & Qt::LeftEdge)
                    marks.rules.push_back(stroke(r.topLeft(), r.bottomLeft(), o.frameWidth));
                if (o.frameSides & Qt::RightEdge)
                    marks.rules.push_back(stroke(r.topRight(), r.bottomRight(), o.frameWidth));
            }
            // The prepared text may hold markers where the PDF shows the page number and the page
            // count, so they are filled in before any comparison.
            QString text = item.text;
            text.replace(report::PageMarker, QString::number(pageNumber));
            text.replace(report::TotalPagesMarker, QString::number(pageCount));
            // pdfWordBoxes normalises the words it reads in the same way, so that a ligature
            // matches its separate letters and an ellipsis character matches three dots.
            marks.texts.emplace_back(r, text.normalized(QString::NormalizationForm_KC));
            break;
        }
        }
    }
    return marks;
}

} // namespace

// Rebuilds the page as text, a line per row of words with single spaces between them. Words are
// sorted by their vertical middle, cut into rows, and each row is then sorted from left to right.
// A page without words gives an empty string.
QString PdfWordPage::lines() const
{
    std::vector<const PdfWord *> sorted;
    for (const PdfWord &word : words)
        sorted.push_back(&word);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PdfWord *a, const PdfWord *b) { return a->box.center().y() < b->box.center().y(); });
    QString out;
    std::vector<const PdfWord *> line;
    // Writes out the row gathered so far and empties it for the next one.
    auto flush = [&] {
        std::stable_sort(line.begin(), line.end(), [](const PdfWord *a, const PdfWord *b) { return a->box.x() < b->box.x(); });
        QStringList texts;
        for (const PdfWord *word : line)
            texts << word->text;
        out += texts.join(QLatin1Char(' ')) + QLatin1Char('\n');
        line.clear();
    };
    for (const PdfWord *word : sorted) {
        if (!line.empty()) {
            // A word is measured against the row's first word and not its latest, so small steps
            // down cannot chain two rows together. With a first box from 10 to 14 mm, a middle at
            // 13 joins the row and one at 15 starts another.
            const QRectF &first = line.front()->box;
            const double middle = word->box.center().y();
            if (middle < first.top() || middle > first.bottom())
                flush();
        }
        line.push_back(word);
    }
    // The loop writes a row only when the next one begins, so the last row is still waiting here.
    if (!line.empty())
        flush();
    return out;
}

// Gives one entry per page in the PDF's order, with its size and words in millimetres from the top
// left. The lone "-" sends pdftotext's output to standard output. If the program does not start
// there is nothing to parse and the list is empty; a parse error ends the loop with what was read
// until then.
std::vector<PdfWordPage> pdfWordBoxes(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    process.waitForFinished(kPatienceMs);
    std::vector<PdfWordPage> pages;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
            pages.back().size = QSizeF(attribute(xml, "width"), attribute(xml, "height"));
        } else if (xml.name() == QLatin1String("word") && !pages.empty()) {
            // The corners must be read before the text: readElementText moves the reader on to the
            // closing tag, which has no attributes.
            const QPointF topLeft(attribute(xml, "xMin"), attribute(xml, "yMin"));
            const QPointF bottomRight(attribute(xml, "xMax"), attribute(xml, "yMax"));
            const QString text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            pages.back().words.push_back({text, QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

namespace {

// A word over another, or off its page.
void overlapFaults(const PdfWordPage &page, const QString &onPage, QStringList &faults)
{
    const QRectF sheet(QPointF(0, 0), page.size);
    for (std::size_t i = 0; i < page.words.size(); ++i) {
        const PdfWord &word = page.words[i];
        if (!inside(word.box, sheet))
            faults << onPage + where(word) + QStringLiteral(" reaches off the page");
        // Starting at i + 1 reports each pair once and never compares a word with itself.
        for (std::size_t j = i + 1; j < page.words.size(); ++j) {
            if (overlap(word.box, page.words[j].box))
                faults << onPage + where(word) + QStringLiteral(" overlaps ") + where(page.words[j]);
        }
    }
}

// Whether a word prints broken over lines: pieces that follow each other in reading order
// and spell it.
bool printsBroken(const QString &word, const std::vector<const PdfWord *> &held)
{
    // Tries every held word as the first piece and adds the ones after it while they still spell
    // the beginning of the word. For "12345" held as "123" and "45", the second piece completes
    // it.
    for (std::size_t first = 0; first < held.size(); ++first) {
        QString spelt;
        for (std::size_t piece = first; piece < held.size() && word.startsWith(spelt + held[piece]->text); ++piece) {
            spelt += held[piece]->text;
            // A single piece that is the whole word does not count here. lostWordFaults tallies
            // whole words, and one copy must not stand in for a second that is missing.
            if (spelt == word && piece > first)
                return true;
        }
    }
    return false;
}

// The words of each text that the page does not print within the text's box, whole or
// broken where its lines end.
void lostWordFaults(const PdfWordPage &page, const PageMarks &marks, const QString &onPage, QStringList &faults)
{
    for (const auto &[box, text] : marks.texts) {
        const QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // How many times each word is printed in the box and not yet matched to a word of the
        // text.
        QHash<QString, int> printed;
        std::vector<const PdfWord *> held;
        for (const PdfWord &word : page.words) {
            if (heldBy(word.box, box)) {
                ++printed[word.text];
                held.push_back(&word);
            }
        }
        QStringList lost;
        for (const QString &word : words) {
            // Each match uses up one printed copy. If the text is "10% 5% 10%" and the box holds
            // only "10% 5%", the second "10%" finds a count of 0 and is reported as lost, unless
            // pieces in the box spell it.
            int &count = printed[word];
            if (count > 0)
                --count;
            else if (!printsBroken(word, held))
                lost << word;
        }
        if (!lost.isEmpty())
            faults << onPage + QStringLiteral("\"%1\" prints without \"%2\"").arg(text.simplified(), lost.join(QLatin1Char(' ')));
    }
}

// Texts whose boxes overlap, both printing something.
void overlappingBoxFaults(const PageMarks &marks, const QString &onPage, QStringList &faults)
{
    for (std::size_t i = 0; i < marks.texts.size(); ++i) {
        const auto &[box, text] = marks.texts[i];
        if (text.trimmed().isEmpty())
            continue;
        for (std::size_t j = i + 1; j < marks.texts.size(); ++j) {
            const auto &[other, otherText] = marks.texts[j];
            // A blank text prints nothing, so its box may lie over another without harm to the
            // page.
            if (!otherText.trimmed().isEmpty() && overlap(box, other)) {
                faults << onPage + QStringLiteral("the box of \"%1\" overlaps that of \"%2\"")
                                       .arg(text.simplified().left(40), otherText.simplified().left(40));
            }
        }
    }
}

} // namespace

namespace {

// The baseline of a word: the glyph boxes of one family stand in the same proportion above
// and below it, whatever the size; these are Arial's.
double baseline(const QRectF &word)
{
    // About 0.81 of the box lies above the baseline: a box 4 mm high with its top at 100 mm has it
    // at 103.24 mm. This lets words of different sizes be compared, whose tops differ although
    // they stand on one line.
    constexpr double AscentShare = 0.905 / (0.905 + 0.212);
    return word.top() + word.height() * AscentShare;
}

// The first word printed within a text's box: the top line's leftmost.
const PdfWord *firstWord(const PdfWordPage &page, const QRectF &box)
{
    // Stays null when the box holds no word, so callers must test the result.
    const PdfWord *first = nullptr;
    for (const PdfWord &word : page.words) {
        if (!heldBy(word.box, box))
            continue;
        // A word takes over if its middle is above the current one's top, thus on a higher line,
        // or if it is no lower than that line and starts further left. With a current box from 10
        // to 14 mm, a middle at 8 always wins, one at 12 only from further left, and one at 16
        // never.
        if (!first || word.box.center().y() < first->box.top()
            || (word.box.center().y() <= first->box.bottom() && word.box.left() < first->box.left()))
            first = &word;
    }
    return first;
}

// The text of the layout that begins where a caption ends, on its line.
bool namedBy(const report::ReportObject &caption, const report::ReportObject &value)
{
    // Measured on the layout's own rectangles and not on the printed ones. The value may start
    // from 0.1 before the caption's right edge to 1.0 after it: a gap of 0.5 makes a pair, one of
    // 1.5 does not.
    const double gap = value.rect.left() - caption.rect.right();
    return &value != &caption && value.kind == report::ObjectKind::Text && std::abs(value.rect.top() - caption.rect.top()) < 0.1
           && gap > -0.1 && gap <= 1.0;
}

} // namespace

// Finds captions whose value is printed on a different baseline. It goes only as far as the
// shorter of the two page lists and does not report a difference in their length; wordBoxFaults
// does that.
QStringList captionLineFaults(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages)
{
    QStringList faults;
    for (std::size_t p = 0; p < pages.size() && p < prepared.pages.size(); ++p) {
        // The page's items as printed band by band: a band's objects once each.
        std::vector<std::vector<const report::PreparedItem *>> bands;
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            // An object met again means that its band is being printed once more, so a new group
            // starts: objects A B A B give two groups. Without this a caption would also be paired
            // with the values of other rows.
            const bool again = !bands.empty() && std::any_of(bands.back().begin(), bands.back().end(), [&](const auto *other) {
                return other->object == item.object;
            });
            if (bands.empty() || again)
                bands.emplace_back();
            bands.back().push_back(&item);
        }
        for (const auto &band : bands) {
            for (const report::PreparedItem *caption : band) {
                // Only fixed texts that end in a colon, such as "Tot.Itens:", are taken as
                // captions.
                if (!caption->object->isFixedText() || !caption->text.trimmed().endsWith(QLatin1Char(':')))
                    continue;
                for (const report::PreparedItem *value : band) {
                    if (!namedBy(*caption->object, *value->object) || value->text.trimmed().isEmpty())
                        continue;
                    // Here the printed rectangles are used, since the words are looked up on the
                    // page. A pair with either word missing is passed over; lostWordFaults is the
                    // check for words that do not print.
                    const PdfWord *said = firstWord(pages[p], caption->rect);
                    const PdfWord *named = firstWord(pages[p], value->rect);
                    if (said && named && std::abs(baseline(said->box) - baseline(named->box)) > 0.2)
                        faults << QStringLiteral("page %1: %2 is off the line of its value %3 (\"%4\")")
                                      .arg(p + 1)
                                      .arg(where(*said), where(*named), value->text.simplified().left(40));
                }
            }
        }
    }
    return faults;
}

// Names the first page after page 1 that carries the summary with no rows beside it, or returns an
// empty string. The prepared report must have a definition, as it is dereferenced without a test.
QString summaryAloneFault(const report::PreparedReport &prepared)
{
    using report::BandKind;
    // Printed items point at the objects of the definition, so an object's address is enough to
    // find the kind of its band.
    QHash<const report::ReportObject *, BandKind> kindOf;
    for (const report::ReportBand &band : prepared.definition->bands) {
        for (const report::ReportObject &object : band.objects)
            kindOf.insert(&object, band.kind);
    }
    // Starts at the second page, index 1: on the first there is no earlier page that the rows
    // could have been left on.
    for (std::size_t p = 1; p < prepared.pages.size(); ++p) {
        bool summary = false;
        bool rows = false;
        for (const report::PreparedItem &item : prepared.pages[p].items) {
            // An object not found in the definition is treated as page header, which counts
            // neither as summary nor as a row.
            const BandKind kind = kindOf.value(item.object, BandKind::PageHeader);
            summary = summary || kind == BandKind::Summary;
            rows = rows || (kind != BandKind::Summary && kind != BandKind::PageHeader && kind != BandKind::PageFooter);
        }
        if (summary && !rows)
            return QStringLiteral("the summary stands alone on page %1").arg(p + 1);
    }
    return {};
}

// The checks that need the PDF alone: words over each other, off the page or cut short. Normalised
// text makes a single ellipsis character end in three dots too.
QStringList pageWordFaults(const std::vector<PdfWordPage> &pages)
{
    QStringList faults;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const QString onPage = QStringLiteral("page %1: ").arg(p + 1);
        overlapFaults(pages[p], onPage, faults);
        for (const PdfWord &word : pages[p].words) {
            if (word.text.endsWith(QLatin1String("...")))
                faults << onPage + where(word) + QStringLiteral(" is cut short");
        }
    }
    return faults;
}

// Runs the full comparison of the PDF with its report, page by page. Overlaps, rules, shading and
// words outside their text are checked every time; lost words and overlapping text boxes only when
// the caller asks through checks.
QStringList wordBoxFaults(const report::PreparedReport &prepared, const std::vector<PdfWordPage> &pages, WordBoxChecks checks)
{
    QStringList faults;
    // With different page counts an index would pair unrelated pages, so this is then the only
    // fault returned.
    if (static_cast<int>(pages.size()) != prepared.pageCount())
        return {QStringLiteral("the PDF has %1 pages, the report %2").arg(pages.size()).arg(prepared.pageCount())};
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const PdfWordPage &page = pages[p];
        const PageMarks marks = marksOf(prepared.pages[p], static_cast<int>(p) + 1, prepared.pageCount());
        const QString onPage = QStringLiteral("page %1: ").arg(p + 1);
        overlapFaults(page, onPage, faults);
        for (const PdfWord &word : page.words) {
            for (const QRectF &rule : marks.rules) {
                if (overlap(word.box, rule))
                    faults << onPage + where(word) + QStringLiteral(" is crossed by a rule at %1 mm")
                                                         .arg(QString::number(rule.center().y(), 'f', 1));
            }
            for (const QRectF &cell : marks.shaded) {
                // A word may lie wholly within a shaded area or clear of it; only one that
                // straddles the edge is a fault.
                if (overlap(word.box, cell) && !inside(word.box, cell))
                    faults << onPage + where(word) + QStringLiteral(" runs over the edge of a shaded cell");
            }
            // A text cut short to its box ends in an ellipsis (three dots, normalised).
            QString stem = word.text;
            if (stem.endsWith(QLatin1String("...")))
                stem.chop(3);
            // The text need only contain the stem, so a piece of a word broken over two lines
            // passes, and so does a shortened word: "Descr..." is looked up as "Descr".
            const bool held = std::any_of(marks.texts.begin(), marks.texts.end(), [&](const auto &text) {
                return heldBy(word.box, text.first) && text.second.contains(stem);
            });
            if (!held)
                faults << onPage + where(word) + QStringLiteral(" lies in no text's box");
        }
        if (checks.wholeTexts)
            lostWordFaults(page, marks, onPage, faults);
        if (checks.separateBoxes)
            overlappingBoxFaults(marks, onPage, faults);
    }
    return faults;
}

// Gives the smallest font size in points for each page that sets text, in the order of the streams
// in the file. A page without text adds no entry, and a file that cannot be opened gives an empty
// list.
std::vector<double> pdfSmallestTextSizes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    // A page's content stream opens with its scale from device units to points, then sets
    // every text's font and size ("/F7 167 Tf").
    static const QRegularExpression pageScale(QStringLiteral("([\\d.]+) 0 0 -[\\d.]+ 0 [\\d.]+ cm"));
    static const QRegularExpression fontSize(QStringLiteral("/F\\d+ ([\\d.]+) Tf"));
    std::vector<double> pages;
    const QByteArray open("stream\n");
    for (qsizetype at = pdf.indexOf(open); at >= 0; at = pdf.indexOf(open, at)) {
        // The dictionary just before the stream names its filter; only streams packed with Flate
        // are unpacked and searched.
        const qsizetype dictionary = pdf.lastIndexOf("<<", at);
        const bool flate = pdf.mid(dictionary, at - dictionary).contains("/FlateDecode");
        const qsizetype begin = at + open.size();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // Steps past the nine letters of "endstream", because that word followed by a line break
        // also contains "stream\n" and would be taken for the start of another stream.
        at = end + qsizetype(sizeof("endstream")) - 1;
        if (!flate)
            continue;
        // qUncompress takes the zlib stream after the size it expects, and grows past a size too small.
        QByteArray packed = pdf.mid(begin, end - begin);
        const quint32 hint = static_cast<quint32>(packed.size()) * 8;
        // The size must come first as four bytes, highest first, so the lowest is prepended first.
        // For 1000 packed bytes the hint is 8000, written 00 00 1f 40.
        packed.prepend(static_cast<char>(hint & 0xff)).prepend(static_cast<char>((hint >> 8) & 0xff));
        packed.prepend(static_cast<char>((hint >> 16) & 0xff)).prepend(static_cast<char>((hint >> 24) & 0xff));
        const QString content = QString::fromLatin1(qUncompress(packed));
        // The scale is looked for only at the start of the stream. Streams without it or without a
        // font setting, such as embedded fonts and images, are passed over.
        const QRegularExpressionMatch scale = pageScale.match(content.left(200));
        if (!scale.hasMatch() || !content.contains(QLatin1String(" Tf")))
            continue;
        double smallest = 1e9;
        // Sizes are set in device units and need the page's scale: with a scale of 0.06, "/F7 167
        // Tf" is about 10 points.
        for (auto size = fontSize.globalMatch(content); size.hasNext();)
            smallest = std::min(smallest, size.next().captured(1).toDouble() * scale.captured(1).toDouble());
        pages.push_back(smallest);
    }
    return pages;
}

// Reads a number as the layouts print it, with dots between thousands and a comma before the
// decimals, in ten thousandths, so that sums compare exactly as integers. "1.234,5" gives
// 12345000. Anything else in the text, such as a percent sign, gives no value.
std::optional<qint64> printedNumber(const QString &text)
{
    // A dot is accepted only before a group of three digits, so "12.5" is refused and "1.234" is
    // 1234. Digits without dots may be of any length, and up to four decimals fit the unit.
    static const QRegularExpression form(QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})*|\\d+)(?:,(\\d{1,4}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    qint64 units = match.captured(2).remove(QLatin1Char('.')).toLongLong() * 10000;
    const QString decimals = match.captured(3);
    // The number of decimals sets their weight: "5" is 5 times 1000, "05" is 5 times 100, and "78"
    // is 7800.
    if (!decimals.isEmpty())
        units += decimals.toLongLong() * static_cast<qint64>(std::pow(10, 4 - decimals.size()));
    // The sign is captured apart and applied last, so "-0,50" keeps it and gives -5000 although
    // its whole part is zero.
    return match.captured(1).isEmpty() ? units : -units;
}

} // namespace repquib::testing
