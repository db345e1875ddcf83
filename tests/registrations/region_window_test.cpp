// The registration template as a user drives it, on the region window: include,
// change and delete, the code field's modes, the scroll buttons and closing.
#include "registrations/region_registration_014.h"
#include "registrations/registration_store.h"
#include "tests/patience.h"
#include "tests/registrations/registration_fixture.h"
#include "ui/template/include_hint.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::kPatienceMs;
using repquib::testing::RegistrationFixture;

namespace {

// The member order matters: the databases and data module in f are built before the window that
// takes f.dm(), and members go in reverse order, so the window is destroyed while its data module
// still exists.
class RegionWindowTest : public ::testing::Test {
protected:
    // Tests call this themselves rather than in a SetUp, because some of them need rows in the
    // tables before the window is shown. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    void open()
    {
        RegistrationFixture::showActive(&window);
        ASSERT_TRUE(window.Codigo->hasFocus());
    }

    // After a message window the window is active again (the window manager's part).
    void reactivate() { RegistrationFixture::reactivate(&window); }

    // Types into the code field and leaves it with Enter.
    void enterCode(const QString &code) { RegistrationFixture::enterCode(window, code); }

    QString descricao() { return window.edit(QStringLiteral("Descricao"))->text(); }
    QPlainTextEdit *observacao() { return window.memo(QStringLiteral("Observacao")); }
    // Goes to the database through the fixture and not through the window's query, so a match
    // proves that the row was written and not merely shown.
    QString stored(int code, const char *column)
    {
        return f.read(QStringLiteral("REGIAO"), QString::fromLatin1(column), code).toString();
    }
    // QReg is the data module's query behind the window's grid, so its current row is the row the
    // grid stands on.
    int gridCode() { return f.dm().QReg.asInteger(QStringLiteral("CODIGO")); }

    RegistrationFixture f;
    TRepForDet014 window{f.dm()};
};

} // namespace

TEST_F(RegionWindowTest, IncludeChangeAndDeleteCycle)
{
    open();
    EXPECT_EQ(window.DBGrid1->columnWidth(0), 60);
    EXPECT_EQ(window.DBGrid1->columnWidth(1), 280);
    EXPECT_EQ(window.CodAbe, 1);
    // Showing the window has added its own row to the table of open windows; closing must take it
    // out again.
    EXPECT_EQ(f.registryRows(), 1);

    // An empty code includes: NORTE without a remark gets code 1 and "..".
    enterCode(QString());
    // While a new record is being typed the code field shows INC and Cod is 0; the real code is
    // known only after the save.
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    EXPECT_EQ(window.Cod, 0);
    EXPECT_TRUE(window.edit(QStringLiteral("Descricao"))->hasFocus());
    QTest::keyClicks(window.edit(QStringLiteral("Descricao")), QStringLiteral("norte"));
    EXPECT_EQ(descricao(), QStringLiteral("NORTE")) << "capitals as typed";
    window.BitBtn2->click();
    EXPECT_EQ(stored(1, "DESCRICAO"), QStringLiteral("NORTE"));
    EXPECT_EQ(stored(1, "OBSERVACAO"), QStringLiteral(".."));
    EXPECT_TRUE(window.Codigo->hasFocus());
    EXPECT_EQ(window.Codigo->text(), QString()) << "the panel is emptied for the next record";
    EXPECT_EQ(descricao(), QString());
    EXPECT_EQ(gridCode(), 1) << "the grid stands on the new row";

    // A second region with a remark of several lines; 0 also includes.
    enterCode(QStringLiteral("0"));
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("INC"));
    QTest::keyClicks(window.edit(QStringLiteral("Descricao")), QStringLiteral("SUL"));
    // Enter in the description moves on to the remark, while Enter inside the remark is text: it
    // becomes the line break in the stored value below.
    QTest::keyClick(window.edit(QStringLiteral("Descricao")), Qt::Key_Return);
    EXPECT_TRUE(observacao()->hasFocus());
    QTest::keyClicks(observacao(), QStringLiteral("linha um"));
    QTest::keyClick(observacao(), Qt::Key_Return);
    QTest::keyClicks(observacao(), QStringLiteral("linha dois"));
    window.BitBtn2->click();
    EXPECT_EQ(stored(2, "OBSERVACAO"), QStringLiteral("linha um\nlinha dois"));

    // A code that names no row.
    enterCode(QStringLiteral("7"));
    // value(0) gives an empty string when no notice was caught, so a missing message fails the
    // comparison instead of reading past the list. As the first entry, it also shows that the two
    // saves above raised no message.
    EXPECT_EQ(f.notices.notices.value(0), codeMissingNotice(QStringLiteral("Código Inexiste")));
    // focusWidget() is asked instead of hasFocus() because the window need not be active after a
    // message, and hasFocus() is true only in the active window.
    EXPECT_EQ(window.focusWidget(), window.Codigo) << "the focus stays in the code field";
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("7"));

    // Loading and changing region 1: its fields come back, the memo stored as ".." empty.
    enterCode(QStringLiteral("1"));
    EXPECT_EQ(window.Cod, 1);
    EXPECT_EQ(descricao(), QStringLiteral("NORTE"));
    EXPECT_EQ(observacao()->toPlainText(), QString());
    window.edit(QStringLiteral("Descricao"))->setText(QStringLiteral("NORTE E NORDESTE"));
    observacao()->clear();
    window.BitBtn2->click();
    EXPECT_EQ(stored(1, "DESCRICAO"), QStringLiteral("NORTE E NORDESTE"));
    EXPECT_EQ(stored(1, "OBSERVACAO"), QStringLiteral(".."));
    EXPECT_EQ(stored(2, "DESCRICAO"), QStringLiteral("SUL")) << "only the loaded row changes";

    // SELECIONA loads the grid's current row; the multi-line remark comes back whole.
    window.query().locate(QStringLiteral("CODIGO"), 2);
    window.showQuery();
    window.SpeedButton1->click();
    EXPECT_EQ(window.Cod, 2);
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("2"));
    EXPECT_EQ(observacao()->toPlainText(), QStringLiteral("linha um\nlinha dois"));
    EXPECT_TRUE(window.edit(QStringLiteral("Descricao"))->hasFocus());

    // ELIMINA REGISTRO deletes the grid's current row, whatever the code field shows.
    enterCode(QStringLiteral("2"));
    window.query().locate(QStringLiteral("CODIGO"), 1);
    window.showQuery();
    window.SpeedButton12->click();
    EXPECT_EQ(f.count(QStringLiteral("REGIAO")), 1);
    EXPECT_EQ(stored(2, "DESCRICAO"), QStringLiteral("SUL"));
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("Registro Excluído"));
    EXPECT_EQ(descricao(), QString());
    EXPECT_EQ(window.focusWidget(), window.DBGrid1);

    // GRAVA right after a deletion saves nothing and goes to the code field.
    reactivate();
    EXPECT_EQ(window.Codigo->text(), QString());
    // The deletion emptied the panel, so there is no loaded record and no entry; the count staying
    // at 1 shows that this click neither changes nor includes a row.
    window.BitBtn2->click();
    EXPECT_EQ(f.count(QStringLiteral("REGIAO")), 1);
    EXPECT_TRUE(window.Codigo->hasFocus());
}

TEST_F(RegionWindowTest, TheCodeFieldTakesDigitsOnlyAndEscFadesTheWindowOut)
{
    open();
    // Eleven keys are sent. The letter, the minus and the dot are dropped, which leaves 12345678,
    // and the limit of six cuts off 7 and 8.
    QTest::keyClicks(window.Codigo, QStringLiteral("1a-.2345678"));
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("123456")) << "digits only, six at most";

    // Text pasted into the field that is no number loads nothing.
    window.Codigo->setText(QStringLiteral("1; drop"));
    QTest::keyClick(window.Codigo, Qt::Key_Return);
    EXPECT_EQ(f.notices.notices.value(0), codeMissingNotice(QStringLiteral("Código Inexiste")));
    EXPECT_EQ(window.Cod, 0);

    reactivate();
    // The table is empty, so looking up 7 would raise a second notice. The count of one below
    // therefore shows that Esc did not trigger the lookup that leaving the field with Enter does.
    window.Codigo->setText(QStringLiteral("7"));
    QTest::keyClick(window.Codigo, Qt::Key_Escape);
    EXPECT_TRUE(window.fader().fadeOutRunning());
    EXPECT_EQ(f.notices.notices.size(), 1) << "the typed code is not looked up while the window closes";
    // The fade takes time, so the window is polled until it is hidden. The registry is read only
    // after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kPatienceMs));
    EXPECT_EQ(f.registryRows(), 0) << "closing removes the open-window row";
}

TEST_F(RegionWindowTest, ScrollButtonsMoveSixteenRowsAClick)
{
    std::vector<std::pair<int, QString>> rows;
    // The rows go in before open(), so the window finds all 100 when it loads its query.
    for (int code = 1; code <= 100; ++code)
        rows.emplace_back(code, QStringLiteral("REGIAO %1").arg(code));
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), rows);
    open();
    SharedQuery &q = f.dm().QReg;
    ASSERT_EQ(q.recordCount(), 100);
    // recNo() counts from 0, so the first row is 0 and sixteen rows further is 16, the
    // seventeenth.
    ASSERT_EQ(q.recNo(), 0);
    window.SpeedButton3->click();
    // One click starts Timer1, which moves the rows while it is active. The position is final only
    // once the timer has stopped, so each click is followed by this wait: 0 to 16, 16 to 32, and
    // back to 16 with SpeedButton4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    EXPECT_EQ(q.recNo(), 16) << "row 17";
    window.SpeedButton3->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    EXPECT_EQ(q.recNo(), 32);
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 32) << "the grid follows";
    window.SpeedButton4->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Timer1->isActive(); }, kPatienceMs));
    EXPECT_EQ(q.recNo(), 16);
}

TEST_F(RegionWindowTest, EveryWayOfClosingRemovesTheOpenWindowRow)
{
    open();
    EXPECT_EQ(f.registryRows(), 1);
    window.close();
    EXPECT_EQ(f.registryRows(), 0);

    // Hidden and freed without a close.
    auto other = std::make_unique<TRepForDet014>(f.dm());
    RegistrationFixture::showActive(other.get());
    EXPECT_EQ(f.registryRows(), 1);
    other->hide();
    // No close() was called on this window, so its row has to be gone by the time hiding and
    // destruction are done.
    other.reset();
    EXPECT_EQ(f.registryRows(), 0);
}

TEST_F(RegionWindowTest, ASaveThatFindsItsRowGoneSaysSoAndKeepsTheEntry)
{
    f.insertCodes(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), {{1, QStringLiteral("NORTE")}});
    open();
    enterCode(QStringLiteral("1"));
    ASSERT_EQ(window.Cod, 1);
    // Another computer deletes the region meanwhile.
    std::unique_ptr<TDMTab> other = f.databases().dataModule();
    // The removal goes through a second data module, so the open window still holds region 1 as
    // loaded and learns of the loss only when it saves.
    RegistrationStore(other->QReg, QStringLiteral("REGIAO")).remove(1);

    window.edit(QStringLiteral("Descricao"))->setText(QStringLiteral("NORTE NOVO"));
    // click() on its own does not move the focus, so the description field is left by hand first,
    // as it would be in use.
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    // The whole list is compared, so the message must come exactly once and with nothing beside
    // it.
    EXPECT_EQ(f.notices.notices, QStringList{noRowChangedMessage(1)});
    EXPECT_EQ(f.count(QStringLiteral("REGIAO")), 0) << "an update writes no new row";
    EXPECT_EQ(descricao(), QStringLiteral("NORTE NOVO")) << "the entry stays on screen";
}
