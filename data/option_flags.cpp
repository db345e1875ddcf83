/*
 * Keeps option switches as single characters of a stored string, one string for the computer and
 * one for each manufacturer, and translates check boxes to those characters and back. Tables
 * indexed by the Box enums give each box its position, and characters are then read and set
 * through charAt and setAt. Strings are stored whole, so a change starts from the string as read,
 * and positions without a box keep what they held.
 */
#include "data/option_flags.h"

#include "data/computer_flags.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/table_rows.h"

#include <array>
#include <optional>

namespace repquib {

namespace {

// A longer string passes uncut, so characters beyond the known length survive being written back.
QString padded(const QString &stored, int length, QChar fill)
{
    return stored.size() >= length ? stored : stored.leftJustified(length, fill);
}

// A position outside the string gives a null character, which matches no switch letter, so tests
// such as holds and isOn answer false.
QChar charAt(const QString &text, int position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

// Pads only as far as needed: setting position 5 of "AB" with fill "N" first makes "ABNNN", then
// replaces the last character. Positions below 1 are ignored.
void setAt(QString &text, int position, QChar value, QChar fill)
{
    if (position < 1)
        return;
    if (text.size() < position)
        text = text.leftJustified(position, fill);
    text[position - 1] = value;
}

// The box itself is the index into the table of these, so its rows must keep the order of the
// enum.
struct ComputerSwitch {
    int position;
    char checked;   // written when the box is checked
    char unchecked; // written when it is not
    bool inverted;  // shown checked unless the position holds the unchecked character
};

// Indexed by ComputerFlags::Box.
constexpr std::array<ComputerSwitch, ComputerFlags::kBoxCount> kComputerSwitches{{
    {38, 'S', 'N', false}, // Preposto
    {39, 'S', 'N', false}, // Cnpj
    {42, 'S', 'N', false}, // AviPed
    {43, 'N', 'S', true},  // Aviso: asks for no backup reminder
    {44, 'S', 'N', false}, // FecPed
    {50, 'S', 'N', false}, // OrcPorPro
    {52, 'S', 'n', false}, // Ani: off is a small "n"
    {57, 'S', 'N', false}, // VenCli
    {63, 'S', 'N', false}, // Touch
    {65, 'S', 'N', false}, // EnvPed
}};

// Indexed by ManufacturerFlags::Box.
constexpr std::array<int, ManufacturerFlags::kBoxCount> kManufacturerPositions{
    3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 34,
};

bool sharedWithOrderWindow(int position)
{
    return position == 11 || position == 15 || position == 34 || position == 35;
}

} // namespace

ComputerFlags::ComputerFlags(const QString &stored) : m_text(padded(stored, kLength, QLatin1Char('N'))) {}

QChar ComputerFlags::at(int position) const
{
    return charAt(m_text, position);
}

void ComputerFlags::set(int position, QChar value)
{
    setAt(m_text, position, value, QLatin1Char('N'));
}

int ComputerFlags::position(Box box)
{
    return kComputerSwitches.at(box).position;
}

QChar ComputerFlags::written(Box box, bool checked)
{
    const ComputerSwitch &s = kComputerSwitches.at(box);
    return QLatin1Char(checked ? s.checked : s.unchecked);
}

bool ComputerFlags::boxChecked(Box box) const
{
    const ComputerSwitch &s = kComputerSwitches.at(box);
    // Aviso is inverted: "N" at 43 shows it checked and "S" unchecked. For the others only the
    // exact checked letter counts, so any other character shows them unchecked.
    return s.inverted ? at(s.position) != QLatin1Char(s.unchecked) : at(s.position) == QLatin1Char(s.checked);
}

ManufacturerFlags::ManufacturerFlags(const QString &stored) : m_text(padded(stored, kLength, QLatin1Char('0'))) {}

QChar ManufacturerFlags::at(int position) const
{
    return charAt(m_text, position);
}

void ManufacturerFlags::set(int position, QChar value)
{
    setAt(m_text, position, value, QLatin1Char('0'));
}

int ManufacturerFlags::position(Box box)
{
    return kManufacturerPositions.at(box);
}

bool ManufacturerFlags::boxChecked(Box box) const
{
    const int pos = position(box);
    return isOn(pos) || (sharedWithOrderWindow(pos) && orderSwitch(pos));
}

void ManufacturerFlags::setBox(Box box, bool checked)
{
    const int pos = position(box);
    // Keeps an "S" from turning into "1" when a checked box is saved unchanged. At position 15 the
    // two mean different things: cascadeOnItems reads "S" and valuedAtTypedPrices reads "1".
    // Unchecking the box still writes "0", and checking it again then writes "1".
    if (sharedWithOrderWindow(pos) && checked == boxChecked(box))
        return;
    set(pos, checked ? QLatin1Char('1') : QLatin1Char('0'));
}

ComputerFlags readComputerFlags(TDMTab &dm)
{
    return ComputerFlags(LeParametro(dm));
}

void writeComputerFlags(TDMTab &dm, const ComputerFlags &flags)
{
    GravaParametro(dm, flags.text());
}

ComputerFlags storeComputerBox(TDMTab &dm, ComputerFlags::Box box, bool checked)
{
    ComputerFlags flags = readComputerFlags(dm);
    flags.setBox(box, checked);
    writeComputerFlags(dm, flags);
    return flags;
}

namespace {

// The stored string of a code, or nothing when the row is missing.
std::optional<QString> storedManufacturerFlags(TDMTab &dm, int code)
{
    SharedQuery query(QStringLiteral("QParEmpCodigo"), dm.DalmorQuibTransFB,
                      {QStringLiteral("select PARAMETRO from PAREMP where CODIGO = :CODIGO")});
    query.setParam(QStringLiteral("CODIGO"), code);
    query.open();
    // Only a missing row gives nothing; a row with an empty PARAMETRO still counts as present, so
    // no second row is inserted for its code.
    if (!query.hasCurrentRow())
        return std::nullopt;
    return SharedQuery::textOf(query.value(QStringLiteral("PARAMETRO")));
}

void insertManufacturerFlags(TDMTab &dm, int code, const QString &text)
{
    SharedQuery insert(QStringLiteral("QParEmpNovo"), dm.DalmorQuibTransFB);
    insertRow(insert, schemaTable(QStringLiteral("PAREMP")),
              {{QStringLiteral("CODIGO"), code}, {QStringLiteral("PARAMETRO"), text}});
}

} // namespace

ManufacturerFlags readManufacturerFlags(TDMTab &dm, int code)
{
    if (std::optional<QString> stored = storedManufacturerFlags(dm, code))
        return ManufacturerFlags(*stored);
    // Reading can therefore write to the master-data database. The flags returned match the row
    // just added, since padding an empty string also gives 70 "0".
    insertManufacturerFlags(dm, code, ManufacturerFlags::blank());
    return ManufacturerFlags();
}

void writeManufacturerFlags(TDMTab &dm, int code, const ManufacturerFlags &flags)
{
    // An update would change nothing if the row were missing, so its presence decides between
    // insert and update. Either way the whole string is written, replacing whatever was stored
    // since the flags were read.
    if (!storedManufacturerFlags(dm, code)) {
        insertManufacturerFlags(dm, code, flags.text());
        return;
    }
    SharedQuery update(QStringLiteral("QParEmpGrava"), dm.DalmorQuibTransFB,
                       {QStringLiteral("update PAREMP set PARAMETRO = :PARAMETRO where CODIGO = :CODIGO")});
    update.setParam(QStringLiteral("PARAMETRO"), flags.text());
    update.setParam(QStringLiteral("CODIGO"), code);
    update.execSql();
}

} // namespace repquib
