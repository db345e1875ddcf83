/*
 * Checks the option strings behind ComputerFlags and ManufacturerFlags, where each switch is one
 * character at a fixed position counted from 1. The in-memory tests build a string, flip a box and
 * compare the result, often as a whole text so that a write to a wrong position shows up. Tables
 * pair each box with its position, and loops run the same checks over their rows. The last test
 * carries both kinds of string through the test databases, where what is stored depends on the
 * order of the reads and writes.
 */
#include "data/option_flags.h"
#include "data/computer_flags.h"
#include "data/table_rows.h"
#include "tests/test_databases.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::scalar;
using repquib::testing::TestDatabases;

namespace {

struct ComputerCase {
    ComputerFlags::Box box;
    // Counted from 1, so the character lies at index position - 1 of the text: Ani at 52 is index
    // 51.
    int position;
    // Not the same for each box: Aviso is inverted and writes 'N' when checked.
    char checked;
    // Case matters: Ani clears to a lower-case 'n', unlike the other boxes.
    char unchecked;
};

// Every switch of the computer: its position and what each state writes.
const ComputerCase kComputerCases[] = {
    {ComputerFlags::Preposto, 38, 'S', 'N'}, {ComputerFlags::Cnpj, 39, 'S', 'N'},
    {ComputerFlags::AviPed, 42, 'S', 'N'},   {ComputerFlags::Aviso, 43, 'N', 'S'},
    {ComputerFlags::FecPed, 44, 'S', 'N'},   {ComputerFlags::OrcPorPro, 50, 'S', 'N'},
    {ComputerFlags::Ani, 52, 'S', 'n'},      {ComputerFlags::VenCli, 57, 'S', 'N'},
    {ComputerFlags::Touch, 63, 'S', 'N'},    {ComputerFlags::EnvPed, 65, 'S', 'N'},
};

TEST(ComputerFlagsTest, EachBoxSetsAndClearsItsOwnPositionOnly)
{
    for (const ComputerCase &c : kComputerCases) {
        SCOPED_TRACE(c.position);
        // 'x' is a character no box writes, so a stray write cannot pass unseen. At 65 characters
        // the string needs no padding, which would blur the comparison.
        const QString before = QString(65, QLatin1Char('x'));
        ComputerFlags flags(before);
        EXPECT_EQ(ComputerFlags::position(c.box), c.position);

        flags.setBox(c.box, true);
        EXPECT_EQ(flags.at(c.position), QLatin1Char(c.checked));
        EXPECT_TRUE(flags.boxChecked(c.box));
        QString expected = before;
        expected[c.position - 1] = QLatin1Char(c.checked);
        EXPECT_EQ(flags.text(), expected) << "no other position moves";

        flags.setBox(c.box, false);
        EXPECT_EQ(flags.at(c.position), QLatin1Char(c.unchecked));
        EXPECT_FALSE(flags.boxChecked(c.box));
    }
}

TEST(ComputerFlagsTest, BackupReminderBoxIsInvertedAndZeroMeansReminder)
{
    for (const char stored : {'0', 'N', 'x'}) {
        QString text(65, QLatin1Char('N'));
        // Index 42 is position 43, the one Aviso uses.
        text[42] = QLatin1Char(stored);
        const ComputerFlags flags(text);
        EXPECT_TRUE(flags.boxChecked(ComputerFlags::Aviso)) << stored << " is not \"S\": no reminder asked off";
    }
    QString text(65, QLatin1Char('N'));
    text[42] = QLatin1Char('S');
    EXPECT_FALSE(ComputerFlags(text).boxChecked(ComputerFlags::Aviso));
    // This is not simply the opposite of the box. 'S' gives an unchecked box and a reminder, 'N' a
    // checked box and no reminder, but '0' gives a checked box and still a reminder.
    EXPECT_TRUE(ComputerFlags(text).remindsBackup());
    text[42] = QLatin1Char('0');
    EXPECT_TRUE(ComputerFlags(text).remindsBackup());
    text[42] = QLatin1Char('N');
    EXPECT_FALSE(ComputerFlags(text).remindsBackup());
}

TEST(ComputerFlagsTest, ShortStringsArePaddedWithN)
{
    // Two characters plus 63 of padding make 65, so a switch beyond the stored text, such as
    // EnvPed at 65, reads as off.
    const ComputerFlags flags(QStringLiteral("SS"));
    EXPECT_EQ(flags.text(), QStringLiteral("SS") + QString(63, QLatin1Char('N')));
    EXPECT_FALSE(flags.keyboardOff());
    EXPECT_FALSE(flags.boxChecked(ComputerFlags::EnvPed));
    EXPECT_EQ(ComputerFlags().text(), QString(65, QLatin1Char('N')));
    const QString longer(70, QLatin1Char('S'));
    EXPECT_EQ(ComputerFlags(longer).text(), longer) << "a longer string keeps its tail";
    // The ten characters are first padded to 65; setting position 68 then lengthens the text to
    // exactly 68.
    ComputerFlags grown(longer.left(10));
    grown.set(68, QLatin1Char('S'));
    EXPECT_EQ(grown.text().size(), 68);
}

struct ManufacturerCase {
    ManufacturerFlags::Box box;
    int position;
};

// Positions 1, 2, 7, 14 and 28 to 33 have no box here. The tests below reach position 1 through
// campoDoPedido() and 35 through orderSwitch().
const ManufacturerCase kManufacturerCases[] = {
    {ManufacturerFlags::ConPgt, 3},      {ManufacturerFlags::ForPgt, 4},
    {ManufacturerFlags::Ord, 5},         {ManufacturerFlags::NumCli, 6},
    {ManufacturerFlags::ProAll, 8},      {ManufacturerFlags::Ven, 9},
    {ManufacturerFlags::OrdDes, 10},     {ManufacturerFlags::CasaDecimalValor, 11},
    {ManufacturerFlags::BaiEst, 12},     {ManufacturerFlags::ConPag, 13},
    {ManufacturerFlags::SemIpiST, 15},   {ManufacturerFlags::Redespache, 16},
    {ManufacturerFlags::IpiMon, 17},     {ManufacturerFlags::QtdEst, 18},
    {ManufacturerFlags::DatPro, 19},     {ManufacturerFlags::TabPre, 20},
    {ManufacturerFlags::ConDat, 21},     {ManufacturerFlags::DatEntVal, 22},
    {ManufacturerFlags::EscCol, 23},     {ManufacturerFlags::Pro, 24},
    {ManufacturerFlags::PrzTab, 25},     {ManufacturerFlags::Fat, 26},
    {ManufacturerFlags::EmpEst, 27},     {ManufacturerFlags::LanModCor, 34},
};

TEST(ManufacturerFlagsTest, EachBoxWritesOneOrZeroAtItsPosition)
{
    for (const ManufacturerCase &c : kManufacturerCases) {
        SCOPED_TRACE(c.position);
        const QString before = QString(70, QLatin1Char('0'));
        ManufacturerFlags flags(before);
        EXPECT_EQ(ManufacturerFlags::position(c.box), c.position);
        flags.setBox(c.box, true);
        QString expected = before;
        expected[c.position - 1] = QLatin1Char('1');
        EXPECT_EQ(flags.text(), expected);
        EXPECT_TRUE(flags.boxChecked(c.box));
        flags.setBox(c.box, false);
        EXPECT_EQ(flags.text(), before);
    }
}

TEST(ManufacturerFlagsTest, OrderWindowSwitchesSurviveAnUnchangedBox)
{
    QString stored(70, QLatin1Char('0'));
    // Positions 11, 15 and 34 belong to boxes; 35 has none and must come through untouched.
    for (const int pos : {11, 15, 34, 35})
        stored[pos - 1] = QLatin1Char('S');
    ManufacturerFlags flags(stored);
    EXPECT_TRUE(flags.boxChecked(ManufacturerFlags::CasaDecimalValor)) << "\"S\" shows the box on";
    EXPECT_TRUE(flags.boxChecked(ManufacturerFlags::SemIpiST));
    EXPECT_TRUE(flags.boxChecked(ManufacturerFlags::LanModCor));
    // The box already reads as on, so setting it on again must keep the 'S'. Writing '1' here
    // would alter the stored text.
    flags.setBox(ManufacturerFlags::CasaDecimalValor, true);
    flags.setBox(ManufacturerFlags::SemIpiST, true);
    flags.setBox(ManufacturerFlags::LanModCor, true);
    EXPECT_EQ(flags.text(), stored) << "unchanged boxes write back what was stored";
    EXPECT_TRUE(flags.orderSwitch(35));

    // Turning the box off loses the stored 'S': position 15 goes from 'S' to '0', then to '1'.
    flags.setBox(ManufacturerFlags::SemIpiST, false);
    EXPECT_EQ(flags.at(15), QLatin1Char('0'));
    flags.setBox(ManufacturerFlags::SemIpiST, true);
    EXPECT_EQ(flags.at(15), QLatin1Char('1')) << "a box turned on writes this window's \"1\"";
}

TEST(ManufacturerFlagsTest, CampoDoPedidoAndPadding)
{
    ManufacturerFlags flags(QStringLiteral("1"));
    EXPECT_EQ(flags.text(), QStringLiteral("1") + QString(69, QLatin1Char('0')));
    EXPECT_EQ(flags.campoDoPedido(), 1);
    flags.setCampoDoPedido(0);
    EXPECT_EQ(flags.at(1), QLatin1Char('0'));
    flags.setCampoDoPedido(-1);
    EXPECT_EQ(flags.at(1), QLatin1Char('1')) << "no item chosen writes \"1\"";
    EXPECT_EQ(ManufacturerFlags().text(), ManufacturerFlags::blank());
    // The 'S' is at position 11, which boxChecked() accepts as on while fourDecimalValues() does
    // not. The next two strings end in '1' at positions 9 and 6.
    EXPECT_FALSE(ManufacturerFlags(QStringLiteral("0000000000S")).fourDecimalValues()) << "printouts read \"1\" only";
    EXPECT_TRUE(ManufacturerFlags(QStringLiteral("000000001")).hidesSalesPerson());
    EXPECT_TRUE(ManufacturerFlags(QStringLiteral("000001")).showsFactoryClientCode());
}

TEST(OptionFlagsStoreTest, ComputerBoxReadsTheStringAfreshAndManufacturerRowIsAdded)
{
    const TestDatabases dbs;
    auto dm = dbs.dataModule();
    GravaParametro(*dm, QStringLiteral("SHORT"));
    // Another window changes position 1 after ours was read: it survives the click.
    const ComputerFlags ours = readComputerFlags(*dm);
    GravaParametro(*dm, QStringLiteral("XHORT"));
    // Changes one box in the text stored now, not in the copy read earlier: "XHORT" keeps its 'X',
    // is padded to 65 and gets 'n' at index 51. Saving the earlier copy would bring the 'S' back.
    storeComputerBox(*dm, ComputerFlags::Ani, false);
    const QString stored = LeParametro(*dm);
    EXPECT_EQ(stored.size(), 65);
    EXPECT_EQ(stored.at(0), QLatin1Char('X'));
    EXPECT_EQ(stored.at(51), QLatin1Char('n'));
    EXPECT_EQ(ours.text().at(0), QLatin1Char('S'));

    // Reading a manufacturer without a row also inserts one with the blank text, as the query that
    // follows confirms.
    EXPECT_EQ(readManufacturerFlags(*dm, 7).text(), ManufacturerFlags::blank());
    EXPECT_EQ(scalar(dm->DalmorQuibTransFB, QStringLiteral("select PARAMETRO from PAREMP where CODIGO = 7")).toString(),
              ManufacturerFlags::blank());
    ManufacturerFlags flags;
    flags.setBox(ManufacturerFlags::ConDat, true);
    // Code 7 has a row by now and code 8 has none, so the two calls cover update and insert; the
    // final count of 2 shows that no duplicate was added.
    writeManufacturerFlags(*dm, 7, flags);
    writeManufacturerFlags(*dm, 8, flags);
    EXPECT_EQ(readManufacturerFlags(*dm, 7).at(21), QLatin1Char('1'));
    EXPECT_EQ(readManufacturerFlags(*dm, 8).at(22), QLatin1Char('0'));
    EXPECT_EQ(scalar(dm->DalmorQuibTransFB, QStringLiteral("select count(*) from PAREMP")).toInt(), 2);
}

} // namespace
