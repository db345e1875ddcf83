#include "platform/xlsx_sheet_parser.h"

#include "platform/spreadsheet_parse_support.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <optional>
#include <vector>

namespace repquib {

namespace {

// What the package may unpack to: its parts are small; a bomb is refused as too large.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxPackageBytes = 512LL * 1024 * 1024;
constexpr int kMaxPackageParts = 10000;

const QByteArray kOdsMimeType("application/vnd.oasis.opendocument.spreadsheet");

// The XML parts of the package by name (case does not matter in part names).
class XlsxPackage {
public:
    explicit XlsxPackage(const QByteArray &content)
    {
        std::unique_ptr<archive, int (*)(archive *)> zip(archive_read_new(), archive_read_free);
        refuseUnless(zip != nullptr, SpreadsheetRefusal::TooLarge);
        archive_read_support_format_zip(zip.get());
        refuseUnless(archive_read_open_memory(zip.get(), content.constData(), static_cast<size_t>(content.size()))
                         == ARCHIVE_OK,
                     SpreadsheetRefusal::Damaged);
        qint64 total = 0;
        int count = 0;
        archive_entry *entry = nullptr;
        int status = ARCHIVE_OK;
        while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
            refuseUnless(++count <= kMaxPackageParts, SpreadsheetRefusal::TooLarge);
            const QString name = QString::fromUtf8(archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "");
            const QString lower = name.toLower();
            if (!(lower.endsWith(QLatin1String(".xml")) || lower.endsWith(QLatin1String(".rels"))
                  || lower == QLatin1String("mimetype"))) {
                refuseUnless(archive_read_data_skip(zip.get()) == ARCHIVE_OK, SpreadsheetRefusal::Damaged);
                continue;
            }
            QByteArray data;
            char buffer[65536];
            la_ssize_t read = 0;
            while ((read = archive_read_data(zip.get(), buffer, sizeof buffer)) > 0) {
                total += read;
                refuseUnless(data.size() + read <= kMaxPartBytes && total <= kMaxPackageBytes,
                             SpreadsheetRefusal::TooLarge);
                data.append(buffer, static_cast<qsizetype>(read));
            }
            refuseUnless(read == 0, SpreadsheetRefusal::Damaged);
            m_parts.insert(lower, data);
        }
        refuseUnless(status == ARCHIVE_EOF, SpreadsheetRefusal::Damaged);
    }

    std::optional<QByteArray> part(const QString &name) const
    {
        const auto found = m_parts.constFind(name.toLower());
        if (found == m_parts.constEnd())
            return std::nullopt;
        return *found;
    }

private:
    QHash<QString, QByteArray> m_parts;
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
void eachElement(const QByteArray &content, OnElement onElement)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            onElement(xml);
    }
    refuseOnXmlError(xml);
}

// The relationships of a part, by their id.
QHash<QString, Relationship> relationshipsOf(const XlsxPackage &package, const QString &part)
{
    QHash<QString, Relationship> found;
    const std::optional<QByteArray> rels = package.part(folderOf(part) + QStringLiteral("_rels/")
                                                        + part.mid(folderOf(part).size()) + QStringLiteral(".rels"));
    if (!rels)
        return found;
    eachElement(*rels, [&](QXmlStreamReader &xml) {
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
                refuseUnless(text.size() <= kMaxSpreadsheetCellChars * 4, SpreadsheetRefusal::TooLarge);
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

QStringList sharedStrings(const std::optional<QByteArray> &part)
{
    QStringList strings;
    if (!part)
        return strings;
    eachElement(*part, [&strings](QXmlStreamReader &xml) {
        if (xml.name() == QLatin1String("sst")) {
            refuseUnless(xml.attributes().value(QLatin1String("uniqueCount")).toLongLong() <= kMaxSpreadsheetCells,
                         SpreadsheetRefusal::TooLarge);
        } else if (xml.name() == QLatin1String("si")) {
            refuseUnless(strings.size() < kMaxSpreadsheetCells, SpreadsheetRefusal::TooLarge);
            strings << stringItemText(xml);
        }
    });
    return strings;
}

// How each cell format shows numbers, by its index.
std::vector<NumberShape> cellFormatShapes(const std::optional<QByteArray> &part)
{
    std::vector<NumberShape> shapes;
    if (!part)
        return shapes;
    QHash<int, NumberShape> codes;
    bool inCellFormats = false;
    QXmlStreamReader xml(*part);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            refuseUnless(codes.size() < kMaxSpreadsheetStyles, SpreadsheetRefusal::TooLarge);
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                         numberFormatShape(a.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
            refuseUnless(a.value(QLatin1String("count")).toLongLong() <= kMaxSpreadsheetStyles,
                         SpreadsheetRefusal::TooLarge);
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            refuseUnless(shapes.size() < std::size_t(kMaxSpreadsheetStyles), SpreadsheetRefusal::TooLarge);
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            shapes.push_back(codes.value(id, builtinNumberFormatShape(id)));
        } else if (xml.name().endsWith(QLatin1String("Xfs")) || xml.name() == QLatin1String("fonts")
                   || xml.name() == QLatin1String("fills") || xml.name() == QLatin1String("borders")
                   || xml.name() == QLatin1String("numFmts") || xml.name() == QLatin1String("dxfs")
                   || xml.name() == QLatin1String("cellStyles")) {
            refuseUnless(a.value(QLatin1String("count")).toLongLong() <= kMaxSpreadsheetStyles,
                         SpreadsheetRefusal::TooLarge);
        }
    }
    refuseOnXmlError(xml);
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

struct SheetCell {
    long long row = 0; // from 1
    long long column = 0;
    QString text;
};

struct SheetContext {
    const QStringList &strings;
    const std::vector<NumberShape> &shapes;
    bool dates1904 = false;
    // The book asks the program that opens it to calculate every formula first: the results
    // it keeps may be placeholders (a writer that cannot calculate keeps 0) or out of date.
    bool calculateOnLoad = false;
};

// Whether a formula cell keeps the result the sheet shows: a result at all, not empty unless
// the formula gives a text, and one the book does not ask to calculate again.
bool keepsFormulaResult(const QString &type, const std::optional<QString> &value, const SheetContext &context)
{
    if (!value || context.calculateOnLoad)
        return false;
    return type == QLatin1String("str") || !value->trimmed().isEmpty();
}

// The text of a cell as the file holds it.
QString cellText(const QString &type, int style, const std::optional<QString> &value, const QString &inlineText,
                 const SheetContext &context)
{
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (!value)
        return {};
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value->trimmed().toInt(&ok);
        refuseUnless(ok && index >= 0 && index < context.strings.size(), SpreadsheetRefusal::Damaged);
        return context.strings.at(index);
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return *value;
    if (type == QLatin1String("b"))
        return value->trimmed() == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    if (type == QLatin1String("d")) {
        const QDateTime when = QDateTime::fromString(value->trimmed(), Qt::ISODate);
        refuseUnless(when.isValid(), SpreadsheetRefusal::Damaged);
        QString text = when.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (when.time() != QTime(0, 0))
            text += when.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    if (value->trimmed().isEmpty())
        return {};
    bool ok = false;
    const double number = value->trimmed().toDouble(&ok);
    refuseUnless(ok, SpreadsheetRefusal::Damaged);
    const NumberShape shape = style >= 0 && std::size_t(style) < context.shapes.size() ? context.shapes[std::size_t(style)]
                                                                                         : NumberShape::Number;
    return shapedNumberText(number, shape, context.dates1904);
}

// The cells of a worksheet part that hold something.
std::vector<SheetCell> sheetCells(const QByteArray &part, const SheetContext &context)
{
    std::vector<SheetCell> cells;
    long long row = 0;
    long long nextColumn = 1;
    eachElement(part, [&](QXmlStreamReader &xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = a.value(QLatin1String("r"));
            bool ok = true;
            row = r.isEmpty() ? row + 1 : r.toLongLong(&ok);
            refuseUnless(ok && row >= 1, SpreadsheetRefusal::Damaged);
            refuseUnless(row <= kMaxSpreadsheetRows, SpreadsheetRefusal::TooLarge);
            nextColumn = 1;
            return;
        }
        if (xml.name() != QLatin1String("c"))
            return;
        SheetCell cell{row, nextColumn, {}};
        const QStringView reference = a.value(QLatin1String("r"));
        if (!reference.isEmpty()) {
            long long referencedRow = 0;
            refuseUnless(parseCellReference(reference, referencedRow, cell.column), SpreadsheetRefusal::TooLarge);
            if (referencedRow > 0)
                cell.row = referencedRow;
        }
        refuseUnless(cell.row >= 1, SpreadsheetRefusal::Damaged);
        nextColumn = cell.column + 1;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.hasAttribute(QLatin1String("s")) ? a.value(QLatin1String("s")).toInt() : 0;
        std::optional<QString> value;
        QString inlineText;
        bool formula = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("f")) {
                formula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = stringItemText(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        refuseOnXmlError(xml);
        // A formula without the result the sheet shows: reading it would be a guess.
        refuseUnless(!formula || keepsFormulaResult(type, value, context), SpreadsheetRefusal::Formulas);
        cell.text = cellText(type, style, value, inlineText, context);
        if (!cell.text.isEmpty()) {
            refuseUnless(cells.size() < std::size_t(kMaxSpreadsheetCells), SpreadsheetRefusal::TooLarge);
            cells.push_back(std::move(cell));
        }
    });
    return cells;
}

struct WorkbookFacts {
    QString firstSheetId;
    bool dates1904 = false;
    bool calculateOnLoad = false;
};

bool isTrue(QStringView value)
{
    return value == QLatin1String("1") || value == QLatin1String("true");
}

WorkbookFacts workbookFacts(const QByteArray &part)
{
    WorkbookFacts facts;
    eachElement(part, [&facts](QXmlStreamReader &xml) {
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            facts.dates1904 = isTrue(a.value(QLatin1String("date1904")));
        } else if (xml.name() == QLatin1String("calcPr")) {
            facts.calculateOnLoad = isTrue(a.value(QLatin1String("fullCalcOnLoad")));
        } else if (xml.name() == QLatin1String("sheet") && facts.firstSheetId.isEmpty()) {
            for (const QXmlStreamAttribute &attribute : a) {
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    facts.firstSheetId = attribute.value().toString();
            }
            refuseUnless(!facts.firstSheetId.isEmpty(), SpreadsheetRefusal::Damaged);
        }
    });
    return facts;
}

} // namespace

SpreadsheetGrid parseXlsxSheet(const QByteArray &content)
{
    const XlsxPackage package(content);
    const std::optional<QByteArray> mimeType = package.part(QStringLiteral("mimetype"));
    refuseUnless(!mimeType || !mimeType->startsWith(kOdsMimeType), SpreadsheetRefusal::OpenDocument);

    const QString workbookName =
        targetOfType(relationshipsOf(package, QString()), QLatin1String("/officeDocument"))
            .value_or(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> workbook = package.part(workbookName);
    refuseUnless(workbook.has_value(), SpreadsheetRefusal::Damaged);
    const WorkbookFacts facts = workbookFacts(*workbook);
    refuseUnless(!facts.firstSheetId.isEmpty(), SpreadsheetRefusal::Damaged);

    const QHash<QString, Relationship> rels = relationshipsOf(package, workbookName);
    const auto sheetRel = rels.constFind(facts.firstSheetId);
    refuseUnless(sheetRel != rels.constEnd(), SpreadsheetRefusal::Damaged);
    const std::optional<QByteArray> sheet = package.part(sheetRel->target);
    refuseUnless(sheet.has_value(), SpreadsheetRefusal::Damaged);

    const std::optional<QString> stringsName = targetOfType(rels, QLatin1String("/sharedStrings"));
    const std::optional<QString> stylesName = targetOfType(rels, QLatin1String("/styles"));
    const QStringList strings = sharedStrings(stringsName ? package.part(*stringsName) : std::nullopt);
    const std::vector<NumberShape> shapes = cellFormatShapes(stylesName ? package.part(*stylesName) : std::nullopt);

    const std::vector<SheetCell> cells = sheetCells(*sheet, SheetContext{strings, shapes, facts.dates1904, facts.calculateOnLoad});
    long long rows = 0;
    long long columns = 0;
    for (const SheetCell &cell : cells) {
        rows = std::max(rows, cell.row);
        columns = std::max(columns, cell.column);
    }
    SpreadsheetGrid grid = emptySpreadsheetGrid(rows, columns);
    for (const SheetCell &cell : cells)
        grid.rows[static_cast<std::size_t>(cell.row - 1)][static_cast<int>(cell.column - 1)] = cell.text;
    return grid;
}

} // namespace repquib
