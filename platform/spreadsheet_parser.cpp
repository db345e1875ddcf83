/*
 * Reads the whole file into memory, picks a reader by its first bytes and turns every standard
 * exception from reading or parsing into a refusal value. Rows reach the sink while parsing runs,
 * so a refusal can still follow them.
 */
#include "platform/spreadsheet_parser.h"

#include "platform/biff_stream.h"
#include "platform/spreadsheet_parse_support.h"
#include "platform/xls_cell_records.h"
#include "platform/xlsx_sheet_parser.h"

#include <QFile>

#include <new>

namespace repquib {

std::variant<SheetSize, SpreadsheetRefused> parseSpreadsheet(const QString &path, SheetRowSink &rows)
{
    try {
        QFile file(path);
        refuseUnless(file.open(QIODevice::ReadOnly), SpreadsheetRefusal::Unreadable);
        const QByteArray content = file.readAll();
        // readAll gives back whatever it got before a read error, so without this check a cut file
        // would go on to the parsers.
        refuseUnless(file.error() == QFileDevice::NoError, SpreadsheetRefusal::Unreadable);
        file.close();
        if (content.startsWith(QByteArray("PK\x03\x04", 4)))
            return readXlsxSheet(content, rows);
        if (content.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            return readXlsSheet(xlsWorkbookStream(content), rows, xlsKeepsDocumentProperties(content));
        if (const std::optional<QString> older = olderBiffFileVersion(content))
            return SpreadsheetRefused{SpreadsheetRefusal::OlderVersion, {}, {}, *older};
        return SpreadsheetRefused{SpreadsheetRefusal::Damaged};
    } catch (const SpreadsheetRefused &refused) {
        return refused;
    } catch (const std::bad_alloc &) {
        // Must stand before the std::exception handler, which would catch bad_alloc too and report
        // damage. The limit's name travels in the version field.
        return SpreadsheetRefused{SpreadsheetRefusal::TooLarge, {}, {}, spreadsheetLimitName(SpreadsheetLimit::Memory)};
    } catch (const std::exception &) {
        return SpreadsheetRefused{SpreadsheetRefusal::Damaged};
    }
}

} // namespace repquib
