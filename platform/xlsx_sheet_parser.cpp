#include "platform/xlsx_sheet_parser.h"

#include "platform/spreadsheet_parse_support.h"
#include "platform/kept_result_rule.h"
#include "platform/xlsx_formula_result.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace repquib {

namespace {

// What a part may unpack to: a bomb is refused as too large.
constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;
constexpr int kMaxPackageParts = 10000;

const QByteArray kOdsMimeType("application/vnd.oasis.opendocument.spreadsheet");

using Zip = std::unique_ptr<archive, int (*)(archive *)>;

// The content of one part of the package as it is unpacked: an XML reader reads the part
// through it, a piece at a time, so that a large part is never held whole.
class PartDevice : public QIODevice {
public:
    explicit PartDevice(archive *zip) : m_zip(zip) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }
    bool tooLarge() const { return m_total > kMaxPartBytes; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const la_ssize_t read = archive_read_data(m_zip, data, static_cast<size_t>(maxSize));
        m_failed = m_failed || read < 0;
        m_total += std::max<la_ssize_t>(read, 0);
        return read < 0 || tooLarge() ? -1 : read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    archive *m_zip;
    qint64 m_total = 0;
    bool m_failed = false;
};

// The parts of the package by name (case does not matter in part names), each unpacked when
// it is read, the package itself kept packed.
class XlsxPackage {
public:
    explicit XlsxPackage(const QByteArray &content) : m_content(content)
    {
        const Zip zip = open();
        archive_entry *entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
            refuseUnless(m_names.size() < kMaxPackageParts, SpreadsheetLimit::Parts);
            m_names.insert(nameOf(entry));
        }
        refuseUnless(status == ARCHIVE_EOF, SpreadsheetRefusal::Damaged);
    }

    bool has(const QString &name) const { return m_names.contains(name.toLower()); }

    // The first bytes of a part.
    std::optional<QByteArray> partStart(const QString &name, qint64 bytes) const
    {
        std::optional<QByteArray> data;
        read(name, [&data, bytes](PartDevice &device) { data = device.read(bytes); });
        return data;
    }

    // Walks every token of a part with an XML reader, which `parse` drives; nothing happens
    // when there is no such part.
    template <typename Parse>
    void parse(const QString &name, Parse parse) const
    {
        read(name, [&parse](PartDevice &device) {
            QXmlStreamReader xml(&device);
            parse(xml);
            refuseUnless(!device.tooLarge(), SpreadsheetLimit::Parts);
            refuseUnless(!device.failed() && !xml.hasError(), SpreadsheetRefusal::Damaged);
        });
    }

private:
    Zip open() const
    {
        Zip zip(archive_read_new(), archive_read_free);
        refuseUnless(zip != nullptr, SpreadsheetLimit::Parts);
        archive_read_support_format_zip(zip.get());
        refuseUnless(archive_read_open_memory(zip.get(), m_content.constData(), static_cast<size_t>(m_content.size()))
                         == ARCHIVE_OK,
                     SpreadsheetRefusal::Damaged);
        return zip;
    }

    static QString nameOf(archive_entry *entry)
    {
        const char *name = archive_entry_pathname(entry);
        return QString::fromUtf8(name ? name : "").toLower();
    }

    template <typename Use>
    void read(const QString &name, Use use) const
    {
        if (!has(name))
            return;
        const Zip zip = open();
        archive_entry *entry = nullptr;
        while (archive_read_next_header(zip.get(), &entry) == ARCHIVE_OK) {
            if (nameOf(entry) != name.toLower())
                continue;
            PartDevice device(zip.get());
            use(device);
            refuseUnless(!device.tooLarge(), SpreadsheetLimit::Parts);
            refuseUnless(!device.failed(), SpreadsheetRefusal::Damaged);
            return;
        }
        throw SpreadsheetRefused(SpreadsheetRefusal::Damaged);
    }

    const QByteArray &m_content;
    QSet<QString> m_names;
};

struct Relationship {
    QString type;
    QString target; // the part name it resolves to
};

// The folder of a part name, with its closing "/" ("xl/" for "xl/workbook.xml").
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship's target as a part name: absolute ("/xl/worksheets/sheet1.xml") from the
// package root, relative from the folder of the part it belongs to.
QString resolvePartName(const QString &source, const QString &target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString joined = decoded.startsWith(QLatin1Char('/')) ? decoded : folderOf(source) + decoded;
    QStringList parts;
    for (const QString &segment : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String(".."))
            refuseUnless(!parts.isEmpty() && (parts.removeLast(), true), SpreadsheetRefusal::Damaged);
        else if (segment != QLatin1String("."))
            parts << segment;
    }
    return parts.join(QLatin1Char('/'));
}

void refuseOnXmlError(const QXmlStreamReader &xml)
{
    refuseUnless(!xml.hasError(), SpreadsheetRefusal::Damaged);
}

// Walks every start element of a part.
template <typename OnElement>
void eachElement(const XlsxPackage &package, const QString &part, OnElement onElement)
{
    package.parse(part, [&onElement](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement)
                onElement(xml);
        }
    });
}

// The relationships of a part, by their id.
QHash<QString, Relationship> relationshipsOf(const XlsxPackage &package, const QString &part)
{
    QHash<QString, Relationship> found;
    const QString rels = folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
    eachElement(package, rels, [&](QXmlStreamReader &xml) {
        if (xml.name() != QLatin1String("Relationship"))
            return;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) != QLatin1String("External"))
            found.insert(a.value(QLatin1String("Id")).toString(),
                         {a.value(QLatin1String("Type")).toString(),
                          resolvePartName(part, a.value(QLatin1String("Target")).toString())});
    });
    return found;
}

// The first relationship of a type (named by the end of its type address).
std::optional<QString> targetOfType(const QHash<QString, Relationship> &rels, QLatin1String typeEnd)
{
    for (const Relationship &rel : rels) {
        if (rel.type.endsWith(typeEnd))
            return rel.target;
    }
    return std::nullopt;
}

// The text of a string item (<si> or <is>): its <t> texts, runs included, phonetic
// readings left out; characters the file escapes as _xHHHH_ restored.
QString stringItemText(QXmlStreamReader &xml)
{
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                refuseUnless(text.size() <= kMaxSpreadsheetCellChars * 4, SpreadsheetLimit::Text);
            } else {
                ++depth;
            }
        }
    }
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString restored;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = escaped.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        restored += text.mid(at, match.capturedStart() - at);
        restored += QChar(static_cast<char16_t>(match.captured(1).toUShort(nullptr, 16)));
        at = match.capturedEnd();
    }
    return restored + text.mid(at);
}

QStringList sharedStrings(const XlsxPackage &package, const std::optional<QString> &part)
{
    QStringList strings;
    if (!part)
        return strings;
    eachElement(package, *part, [&strings](QXmlStreamReader &xml) {
        if (xml.name() == QLatin1String("sst")) {
            refuseUnless(xml.attributes().value(QLatin1String("uniqueCount")).toLongLong() <= kMaxSpreadsheetCells,
                         SpreadsheetLimit::Cells);
        } else if (xml.name() == QLatin1String("si")) {
            refuseUnless(strings.size() < kMaxSpreadsheetCells, SpreadsheetLimit::Cells);
            strings << stringItemText(xml);
        }
    });
    return strings;
}

// How each cell format of the styles shows numbers, by its index.
void readCellFormatShapes(QXmlStreamReader &xml, std::vector<NumberShape> &shapes)
{
    QHash<int, NumberShape> codes;
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            refuseUnless(codes.size() < kMaxSpreadsheetStyles, SpreadsheetLimit::Styles);
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                         numberFormatShape(a.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
            refuseUnless(a.value(QLatin1String("count")).toLongLong() <= kMaxSpreadsheetStyles,
                         SpreadsheetLimit::Styles);
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            refuseUnless(shapes.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetLimit::Styles);
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            shapes.push_back(codes.value(id, builtinNumberFormatShape(id)));
        } else if (xml.name().endsWith(QLatin1String("Xfs")) || xml.name() == QLatin1String("fonts")
                   || xml.name() == QLatin1String("fills") || xml.name() == QLatin1String("borders")
                   || xml.name() == QLatin1String("numFmts") || xml.name() == QLatin1String("dxfs")
                   || xml.name() == QLatin1String("cellStyles")) {
            refuseUnless(a.value(QLatin1String("count")).toLongLong() <= kMaxSpreadsheetStyles,
                         SpreadsheetLimit::Styles);
        }
    }
}


// How each cell format shows numbers, by its index.
std::vector<NumberShape> cellFormatShapes(const XlsxPackage &package, const std::optional<QString> &part)
{
    std::vector<NumberShape> shapes;
    if (!part)
        return shapes;
    package.parse(*part, [&shapes](QXmlStreamReader &xml) { readCellFormatShapes(xml, shapes); });
    return shapes;
}

// A cell reference ("BC12") as its row and column, both from 1; row 0 when it names none.
bool parseCellReference(QStringView reference, long long &row, long long &column)
{
    qsizetype i = 0;
    column = 0;
    while (i < reference.size() && reference[i].isLetter()) {
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        if (column > kMaxSpreadsheetColumns)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    row = 0;
    for (; i < reference.size(); ++i) {
        if (!reference[i].isDigit())
            return false;
        row = row * 10 + reference[i].digitValue();
        if (row > kMaxSpreadsheetRows)
            return false;
    }
    return true;
}

// Whether the range a sheet declares it uses ("A1:M4", before its cells) lies within the caps,
// so that a sheet beyond them is refused before its cells are read. A range that names no cell
// of a sheet tells nothing.
bool withinDeclaredCaps(QStringView range)
{
    long long rows = 0;
    long long columns = 0;
    return !parseCellReference(range.sliced(range.lastIndexOf(QLatin1Char(':')) + 1), rows, columns)
           || withinSpreadsheetCaps(rows, columns);
}

struct SheetContext {
    QString sheetName;
    const QStringList &strings;
    const std::vector<NumberShape> &shapes;
    bool dates1904 = false;
    // The book asks the program that opens it to calculate every formula first: the results
    // it keeps may be placeholders (a writer that cannot calculate keeps 0) or out of date.
    bool calculateOnLoad = false;
    bool calculatingWriter = false; // the book was saved by a program that calculates
};

// Whether a formula cell keeps a result at all: one, not empty unless the formula gives a text,
// and one the book does not ask to calculate again.
bool keepsFormulaResult(const QString &type, const std::optional<QString> &value, const QString &inlineText,
                        const SheetContext &context)
{
    if (context.calculateOnLoad)
        return false;
    if (type == QLatin1String("inlineStr"))
        return true;
    if (!value)
        return !inlineText.isEmpty();
    return type == QLatin1String("str") || !value->trimmed().isEmpty();
}

// A number as the file writes it, in the C locale ("95.456", "-1.5E-3"). The plain digits that
// make most of a sheet are read without the locale machinery.
std::optional<double> xmlNumber(QStringView text)
{
    text = text.trimmed();
    char plain[64];
    bool simple = !text.isEmpty() && text.size() < qsizetype(sizeof plain);
    for (qsizetype i = 0; simple && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        simple = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'E' || c == u'e' || (c == u'+' && i > 0);
        plain[i] = static_cast<char>(c);
    }
    if (simple) {
        double number = 0;
        const auto [end, error] = std::from_chars(plain, plain + text.size(), number);
        if (error == std::errc() && end == plain + text.size())
            return number;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// How the cell format shows numbers.
NumberShape shapeOf(int style, const SheetContext &context)
{
    return style >= 0 && std::size_t(style) < context.shapes.size() ? context.shapes[std::size_t(style)]
                                                                     : NumberShape::Number;
}

// What a cell holds as the file keeps it: a number (a number that is none is damage), a text
// of its own, of the shared strings or inline, a truth value, an error; a date (t="d") as its
// serial number, its text kept in `dateText`.
FormulaValue cellValue(const QString &type, const std::optional<QString> &value, const QString &inlineText,
                       const SheetContext &context, QString *dateText = nullptr)
{
    if (type == QLatin1String("inlineStr"))
        return FormulaValue::ofText(inlineText);
    if (!value)
        return {};
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value->trimmed().toInt(&ok);
        refuseUnless(ok && index >= 0 && index < context.strings.size(), SpreadsheetRefusal::Damaged);
        return FormulaValue::ofText(context.strings.at(index));
    }
    if (type == QLatin1String("str"))
        return FormulaValue::ofText(*value);
    if (type == QLatin1String("e"))
        return FormulaValue::ofError(*value);
    if (type == QLatin1String("b"))
        return FormulaValue::ofBoolean(value->trimmed() == QLatin1String("1"));
    if (type == QLatin1String("d")) {
        const QDateTime when = QDateTime::fromString(value->trimmed(), Qt::ISODate);
        refuseUnless(when.isValid(), SpreadsheetRefusal::Damaged);
        QString text = when.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (when.time() != QTime(0, 0))
            text += when.time().toString(QStringLiteral(" HH:mm:ss"));
        if (dateText)
            *dateText = text;
        const QDate epoch = context.dates1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        return FormulaValue::ofNumber(double(epoch.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0);
    }
    if (value->trimmed().isEmpty())
        return {};
    const std::optional<double> number = xmlNumber(*value);
    // A number cell that holds no number (nan and inf among what the text reads as) is damage.
    refuseUnless(number.has_value() && std::isfinite(*number), SpreadsheetRefusal::Damaged);
    return FormulaValue::ofNumber(*number);
}

// The text a cell shows of what it holds.
QString shownText(const FormulaValue &value, int style, const SheetContext &context)
{
    switch (value.kind) {
    case FormulaValue::Empty: return {};
    case FormulaValue::Number: return shapedNumberText(value.number, shapeOf(style, context), context.dates1904);
    case FormulaValue::Text:
    case FormulaValue::Error: return value.text;
    case FormulaValue::Boolean: return value.number != 0 ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    }
    return {};
}

// A cell as the sheet part keeps it, line and column from 0; its formula's text as it is worked
// out for it, when it has one (that of a formula shared by a range is kept in the range's first
// cell).
struct PartCell {
    XlsxCellAt at;
    QString type;
    int style = 0;
    std::optional<QString> value;
    QString inlineText;
    bool formula = false;
    std::optional<QString> formulaText;
    XlsxCellAt moved; // from the cell the formula's text was written for
};

// Walks the cells of a worksheet part.
template <typename OnCell>
void eachPartCell(const XlsxPackage &package, const QString &part, OnCell onCell)
{
    struct SharedFormula {
        QString text;
        XlsxCellAt anchor;
    };
    QHash<QString, SharedFormula> shared; // by its index
    long long row = 0;
    long long nextColumn = 1;
    eachElement(package, part, [&](QXmlStreamReader &xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("dimension")) {
            refuseUnless(withinDeclaredCaps(a.value(QLatin1String("ref"))), SpreadsheetLimit::Cells);
            return;
        }
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = a.value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toLongLong(&ok);
            refuseUnless(ok && row >= 1, SpreadsheetRefusal::Damaged);
            refuseUnless(row <= kMaxSpreadsheetRows, SpreadsheetLimit::Cells);
            nextColumn = 1;
            return;
        }
        if (xml.name() != QLatin1String("c"))
            return;
        long long cellRow = row;
        long long column = nextColumn;
        const QStringView reference = a.value(QLatin1String("r"));
        if (!reference.isEmpty()) {
            long long referencedRow = 0;
            refuseUnless(parseCellReference(reference, referencedRow, column), SpreadsheetLimit::Cells);
            if (referencedRow > 0)
                cellRow = referencedRow;
        }
        refuseUnless(cellRow >= 1, SpreadsheetRefusal::Damaged);
        nextColumn = column + 1;
        PartCell cell;
        cell.at = {cellRow - 1, column - 1};
        cell.type = a.value(QLatin1String("t")).toString();
        cell.style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : 0;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("f")) {
                cell.formula = true;
                const QXmlStreamAttributes f = xml.attributes();
                const bool isShared = f.value(QLatin1String("t")) == QLatin1String("shared");
                const QString index = f.value(QLatin1String("si")).toString();
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                refuseUnless(text.size() <= kMaxSpreadsheetCellChars, SpreadsheetLimit::Text);
                if (!isShared || !text.isEmpty())
                    cell.formulaText = text;
                if (isShared && !text.isEmpty()) {
                    refuseUnless(shared.size() < kMaxSpreadsheetCells, SpreadsheetLimit::Cells);
                    shared.insert(index, {text, cell.at});
                } else if (isShared) {
                    const auto anchor = shared.constFind(index);
                    if (anchor != shared.constEnd()) {
                        cell.formulaText = anchor->text;
                        cell.moved = {cell.at.row - anchor->anchor.row, cell.at.column - anchor->anchor.column};
                    }
                }
            } else if (xml.name() == QLatin1String("is")) {
                cell.inlineText = stringItemText(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        refuseOnXmlError(xml);
        onCell(cell);
    });
}

// The value of the cell the formula names: gathered on the sheet or on another sheet of the book.
using GatheredCells = QHash<QString, QHash<QPair<long long, long long>, FormulaValue>>;

// Hands the cells of a worksheet part to the buffer as they are read, its formulas' results
// judged by the one rule of kept results (KeptResultRule). `gather` reads the cells those left
// to the sheet's end cite, on this sheet or another, and gives what they hold.
void readSheetCells(const XlsxPackage &package, const QString &part, const SheetContext &context, SheetRowBuffer &cells,
                    const std::function<GatheredCells(const std::vector<FormulaCellRef> &)> &gather)
{
    KeptResultRule rule(context.sheetName, {context.calculatingWriter, context.dates1904});
    eachPartCell(package, part, [&](const PartCell &cell) {
        QString dateText;
        const FormulaValue value = cellValue(cell.type, cell.value, cell.inlineText, context, &dateText);
        if (!cell.formula) {
            if (value.kind != FormulaValue::Empty)
                rule.held(cell.at.row, cell.at.column, value);
            cells.put(cell.at.row, cell.at.column, dateText.isEmpty() ? shownText(value, cell.style, context) : dateText);
            return;
        }
        // A formula without the result the sheet shows: reading it would be a guess.
        if (!keepsFormulaResult(cell.type, cell.value, cell.inlineText, context))
            throw SpreadsheetRefused{SpreadsheetRefusal::Formulas, context.sheetName,
                                     cellReference(cell.at.row, cell.at.column), {}};
        const FormulaNode formula = cell.formulaText ? xlsxFormula(*cell.formulaText, cell.moved) : FormulaNode::unknown();
        const FormulaValue kept = value.kind == FormulaValue::Empty ? FormulaValue::ofText({}) : value;
        const FormulaValue shown = rule.formula(cell.at.row, cell.at.column, formula, kept, true);
        cells.put(cell.at.row, cell.at.column, shownText(shown, cell.style, context));
    });
    const GatheredCells gathered = gather(rule.citedCells());
    rule.finish(
        [&gathered, &context](const FormulaCellRef &ref) -> std::optional<FormulaValue> {
            const auto sheet = gathered.constFind(ref.sheet.isEmpty() ? context.sheetName : ref.sheet);
            if (sheet == gathered.constEnd())
                return std::nullopt; // a sheet the book does not have
            return sheet->value({ref.row, ref.column});
        },
        [] { return true; });
}

// What the cells cited hold, of a worksheet part.
QHash<QPair<long long, long long>, FormulaValue> cellsOfPart(const XlsxPackage &package, const QString &part,
                                                             const SheetContext &context,
                                                             const QSet<QPair<long long, long long>> &wanted)
{
    QHash<QPair<long long, long long>, FormulaValue> held;
    eachPartCell(package, part, [&](const PartCell &cell) {
        if (!wanted.contains({cell.at.row, cell.at.column}))
            return;
        const FormulaValue value = cellValue(cell.type, cell.value, cell.inlineText, context);
        if (value.kind != FormulaValue::Empty)
            held.insert({cell.at.row, cell.at.column}, value);
    });
    return held;
}

// A sheet the workbook lists: its relationship's id and its name.
struct ListedSheet {
    QString id;
    QString name;
};

struct WorkbookFacts {
    std::vector<ListedSheet> sheets; // in the order of the book's tabs: worksheets, chart sheets...
    bool dates1904 = false;
    bool calculateOnLoad = false;
};

bool isTrue(QStringView value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

WorkbookFacts workbookFacts(const XlsxPackage &package, const QString &part)
{
    WorkbookFacts facts;
    eachElement(package, part, [&facts](QXmlStreamReader &xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            facts.dates1904 = isTrue(a.value(QLatin1String("date1904")));
        } else if (xml.name() == QLatin1String("calcPr")) {
            facts.calculateOnLoad = isTrue(a.value(QLatin1String("fullCalcOnLoad")));
        } else if (xml.name() == QLatin1String("sheet")) {
            refuseUnless(facts.sheets.size() < std::size_t(kMaxPackageParts), SpreadsheetLimit::Parts);
            ListedSheet sheet{{}, a.value(QLatin1String("name")).toString()};
            for (const QXmlStreamAttribute &attribute : a) {
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    sheet.id = attribute.value().toString();
            }
            refuseUnless(!sheet.id.isEmpty(), SpreadsheetRefusal::Damaged);
            facts.sheets.push_back(std::move(sheet));
        }
    });
    return facts;
}

// Whether the book says it was saved by a program that calculates its formulas: the application
// its properties name is Excel, LibreOffice (or OpenOffice) or gnumeric. Writers of books that
// never calculate name themselves ("Go Excelize", "Essential XlsIO") or nothing; the few that
// name Excel ask the program that opens the book to calculate it.
bool savedByACalculatingProgram(const XlsxPackage &package, const QHash<QString, Relationship> &packageRels)
{
    const std::optional<QString> properties = targetOfType(packageRels, QLatin1String("/extended-properties"));
    if (!properties)
        return false;
    QString application;
    package.parse(*properties, [&application](QXmlStreamReader &xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Application")) {
                application = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                refuseUnless(application.size() <= 200, SpreadsheetRefusal::Damaged);
            }
        }
    });
    for (const QLatin1String program : {QLatin1String("Microsoft Excel"), QLatin1String("LibreOffice"),
                                        QLatin1String("OpenOffice"), QLatin1String("gnumeric")}) {
        if (application.startsWith(program, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

SheetSize readXlsxSheet(const QByteArray &content, SheetRowSink &rows)
{
    const XlsxPackage package(content);
    const std::optional<QByteArray> mimeType = package.partStart(QStringLiteral("mimetype"), kOdsMimeType.size());
    refuseUnless(!mimeType || !mimeType->startsWith(kOdsMimeType), SpreadsheetRefusal::OpenDocument);

    const QHash<QString, Relationship> packageRels = relationshipsOf(package, QString());
    const QString workbookName =
        targetOfType(packageRels, QLatin1String("/officeDocument")).value_or(QStringLiteral("xl/workbook.xml"));
    refuseUnless(package.has(workbookName), SpreadsheetRefusal::Damaged);
    const WorkbookFacts facts = workbookFacts(package, workbookName);
    refuseUnless(!facts.sheets.empty(), SpreadsheetRefusal::Damaged);
    const QHash<QString, Relationship> rels = relationshipsOf(package, workbookName);
    // The first worksheet, which the book may list after chart sheets.
    const ListedSheet *first = nullptr;
    for (const ListedSheet &sheet : facts.sheets) {
        const auto rel = rels.constFind(sheet.id);
        refuseUnless(rel != rels.constEnd(), SpreadsheetRefusal::Damaged);
        if (rel->type.endsWith(QLatin1String("/worksheet"))) {
            first = &sheet;
            break;
        }
    }
    if (!first) // a book of chart sheets only: no cells
        return SheetRowBuffer(rows).finish();
    const QString sheetPart = rels.value(first->id).target;
    refuseUnless(package.has(sheetPart), SpreadsheetRefusal::Damaged);

    const QStringList strings = sharedStrings(package, targetOfType(rels, QLatin1String("/sharedStrings")));
    const std::vector<NumberShape> shapes = cellFormatShapes(package, targetOfType(rels, QLatin1String("/styles")));

    const SheetContext context{first->name,
                               strings,
                               shapes,
                               facts.dates1904,
                               facts.calculateOnLoad,
                               !facts.calculateOnLoad && savedByACalculatingProgram(package, packageRels)};
    // The cells the formulas cite, read from the parts of their sheets.
    const auto gather = [&](const std::vector<FormulaCellRef> &cited) {
        QHash<QString, QSet<QPair<long long, long long>>> wanted;
        for (const FormulaCellRef &cell : cited)
            wanted[cell.sheet.isEmpty() ? first->name : cell.sheet].insert({cell.row, cell.column});
        GatheredCells gathered;
        for (auto sheet = wanted.constBegin(); sheet != wanted.constEnd(); ++sheet) {
            const auto listed = std::find_if(facts.sheets.begin(), facts.sheets.end(), [&](const ListedSheet &s) {
                return s.name.compare(sheet.key(), Qt::CaseInsensitive) == 0;
            });
            if (listed == facts.sheets.end() || !rels.contains(listed->id)
                || !rels.value(listed->id).type.endsWith(QLatin1String("/worksheet")))
                continue;
            const SheetContext other{listed->name, strings, shapes, facts.dates1904, false, false};
            gathered.insert(sheet.key(), cellsOfPart(package, rels.value(listed->id).target, other, *sheet));
        }
        return gathered;
    };
    SheetRowBuffer cells(rows);
    readSheetCells(package, sheetPart, context, cells, gather);
    return cells.finish();
}

} // namespace repquib
