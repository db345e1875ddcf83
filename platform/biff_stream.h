#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace repquib {

// The record types of a workbook stream (.xls, BIFF5 and BIFF8) the reader looks at.
enum BiffRecordType : quint16 {
    kBiffFormula = 0x0006,
    kBiffEof = 0x000A,
    kBiffExternSheet = 0x0017,
    kBiffDateMode = 0x0022,
    kBiffWriteAccess = 0x005C,
    kBiffFilePass = 0x002F,
    kBiffContinue = 0x003C,
    kBiffCodePage = 0x0042,
    kBiffBoundSheet = 0x0085,
    kBiffMulRk = 0x00BD,
    kBiffRString = 0x00D6,
    kBiffXf = 0x00E0,
    kBiffSst = 0x00FC,
    kBiffLabelSst = 0x00FD,
    kBiffSupBook = 0x01AE,
    kBiffDimensions = 0x0200,
    kBiffNumber = 0x0203,
    kBiffLabel = 0x0204,
    kBiffBoolErr = 0x0205,
    kBiffString = 0x0207,
    kBiffArray = 0x0221,
    kBiffRk = 0x027E,
    kBiffFormulaAsExcel4 = 0x0406, // a FORMULA numbered as Excel 4.0 had it, which JExcelAPI still writes
    kBiffFormat = 0x041E,
    kBiffSharedFormula = 0x04BC,
    kBiffBof = 0x0809,
};

// The code page of a BIFF5 book whose texts are in UTF-16.
constexpr quint16 kBiffUtf16CodePage = 1200;

// One record and the CONTINUE records that follow it, as views into the stream.
struct BiffRecord {
    quint16 type = 0;
    QByteArrayView data;
    std::vector<QByteArrayView> continued;
};

// The records of a workbook stream from an offset, one at a time. Throws SpreadsheetRefused
// (Damaged) for a record that runs past the end of the stream.
class BiffRecords {
public:
    BiffRecords(QByteArrayView stream, qsizetype at) : m_stream(stream), m_at(at) {}

    // The next record into `record` (its storage reused); false at the end of the stream.
    bool next(BiffRecord &record);

private:
    QByteArrayView body();

    QByteArrayView m_stream;
    qsizetype m_at;
};

// The texts of a workbook's records: BIFF8 keeps them as UTF-16 or Latin-1 (a flags byte
// says which, again at each CONTINUE record they go on in); BIFF5 in the workbook's code page,
// which may be UTF-16 (1200) too: there gnumeric keeps a text of ASCII alone one byte a
// character, and any other in UTF-16, the length counting bytes either way. A text of UTF-16
// whose bytes all look like ASCII ("あいう" is "B0D0F0") is read as ASCII, unless the book keeps
// texts of Chinese or Japanese in UTF-16 and it is kana: every second byte of such a text is
// 0x30 ('0'), as a word or code of ASCII seldom is. Chinese characters so kept cannot be told
// from words of ASCII ("Nota" is "潎慴"), and are read as ASCII.
class BiffTexts {
public:
    explicit BiffTexts(bool biff8) : m_biff8(biff8) {}

    bool biff8() const { return m_biff8; }
    // The code page of the texts of BIFF5; Windows-1252 (the Western code page) when it is not
    // one the platform knows.
    void setCodePage(quint16 codePage);
    // Whether the book keeps texts of Chinese or Japanese in UTF-16 (keepsHanOrKanaInUtf16()).
    void setHanOrKanaInUtf16(bool kept) { m_hanOrKanaInUtf16 = kept; }

    // A text from `at`: its length (one byte, or two when wide), then its characters.
    QString text(const BiffRecord &record, qsizetype at, bool wideLength) const;
    // A BIFF8 text of so many characters from `at`, where its flags byte is.
    static QString biff8Text(const BiffRecord &record, qsizetype at, quint16 characters);

private:
    bool m_biff8;
    quint16 m_codePage = 1252;
    bool m_hanOrKanaInUtf16 = false;
    mutable std::optional<QStringDecoder> m_decoder; // made when first needed
};

// Whether a BIFF5 workbook stream in code page 1200 keeps, in a cell's text or a formula's text
// result, characters of Chinese or Japanese in UTF-16 that no text of ASCII could be (a byte
// beyond printable ASCII among the text's).
bool keepsHanOrKanaInUtf16(QByteArrayView workbookStream);

// The version of an older binary workbook (Excel 2.1 to 4.0, kept as a bare record stream
// rather than in a compound file) that the file begins with, by its first record; nothing for
// any other file.
std::optional<QString> olderBiffFileVersion(QByteArrayView file);
// The version a cell record of an older BIFF belongs to: a BIFF5 or BIFF8 reader never meets
// one in a sound workbook; nothing for any other record.
std::optional<QString> olderBiffCellRecordVersion(quint16 type);

} // namespace repquib
