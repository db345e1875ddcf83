// The manufacturer code field in each window's variant: what a pick does, what a
// failed pick leaves in the box, and what leaving the box checks and refreshes.
#include "catalogue/manufacturer_code_field.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace repquib;
using namespace repquib::testing;

namespace {

// A window with the field, a field after it and a list that the field refreshes.
struct Harness {
    Harness(TDMTab &dm, const VarianteRepresentada &variante)
    {
        auto *layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        f2 = new QPushButton(QStringLiteral("F2"), &window);
        LR = new QLabel(&window);
        next = new QLineEdit(&window);
        grid = new QLineEdit(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{box, f2, LR, next, grid})
            layout->addWidget(w);
        field = new BuscaRepresentada(dm, box, f2, LR, variante, &key2);
        field->atualiza = [this](int code) { refreshed << code; };
        field->focoZero = [this] { grid->setFocus(); };
        field->fechaJanela = [this] { closed = true; };
    }

    QDialog window;
    QLineEdit *box = nullptr;
    QPushButton *f2 = nullptr;
    QLabel *LR = nullptr;
    QLineEdit *next = nullptr;
    QLineEdit *grid = nullptr;
    BuscaRepresentada *field = nullptr;
    QChar key2;
    QList<int> refreshed;
    bool closed = false;
};

class ManufacturerCodeFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"),
                      {{2, QStringLiteral("FABRICA DOIS")}, {3, QStringLiteral("FABRICA TRES")}});
    }
    RegistrationFixture f;
    StandInLookup lookup{23, f.dm().QRep, QStringLiteral("select * from REPRES")};
};

} // namespace

TEST_F(ManufacturerCodeFieldTest, EachWindowsVariantPicksAndChecksAsItsWindowDoes)
{
    using Apos = VarianteRepresentada::AposEscolha;
    struct Case {
        int window;
        Apos afterPick;
        const char *buttonFailure;
        const char *f2Failure;
        bool checkAfterFailedButton;
    };
    const std::vector<Case> cases = {
        {38, Apos::SoCodigo, "", "0", false},   {28, Apos::Confere, "0", "0", false},
        {26, Apos::ConfereMesmoSemLeitura, "0", "0", true}, {24, Apos::Confere, "0", "0", false},
        {30, Apos::Confere, "0", "0", false},   {51, Apos::ConfereMesmoSemLeitura, "0", "0", true},
        {64, Apos::SoCodigo, "", "0", false},   {80, Apos::SoCodigo, "", "0", false},
        {84, Apos::SoCodigo, "", "0", false},   {79, Apos::ConfereMesmoSemLeitura, "0", "0", true},
        {96, Apos::Confere, "0", "0", false},   {97, Apos::Confere, "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const VarianteRepresentada variante = varianteRepresentada(c.window);
        ASSERT_EQ(variante.janela, c.window);
        EXPECT_EQ(variante.aposEscolha, c.afterPick);
        Harness h(f.dm(), variante);
        RegistrationFixture::showActive(&h.window);

        // A pick: the code, and for the checking windows the name and the refresh.
        lookup.pick(3);
        h.f2->click();
        EXPECT_EQ(h.box->text(), QStringLiteral("3"));
        const bool checks = c.afterPick != Apos::SoCodigo;
        EXPECT_EQ(h.LR->text(), checks ? QStringLiteral("FABRICA TRES") : QString());
        EXPECT_EQ(h.refreshed, checks ? QList<int>{3} : QList<int>{});

        // A lookup that leaves nothing to read.
        h.refreshed.clear();
        lookup.fail();
        h.f2->click();
        EXPECT_EQ(h.box->text(), QString::fromLatin1(c.buttonFailure));
        // Checking "0" looks nothing up and sends the focus to the list.
        EXPECT_EQ(h.grid->hasFocus(), c.checkAfterFailedButton);
        EXPECT_TRUE(h.refreshed.isEmpty());
        h.box->setFocus();
        h.box->setText(QStringLiteral("2"));
        QTest::keyClick(h.box, Qt::Key_F2);
        EXPECT_EQ(h.box->text(), QString::fromLatin1(c.f2Failure));
        EXPECT_TRUE(f.notices.notices.isEmpty());
    }
}

TEST_F(ManufacturerCodeFieldTest, LeavingTheBoxChecksTheCodeAndRefreshesTheWindow)
{
    Harness h(f.dm(), varianteRepresentada(38));
    RegistrationFixture::showActive(&h.window);
    h.box->setFocus();

    QTest::keyClicks(h.box, QStringLiteral("2a-"));
    EXPECT_EQ(h.box->text(), QStringLiteral("2")) << "only digits get in";
    QTest::keyClick(h.box, Qt::Key_Return);
    EXPECT_EQ(h.LR->text(), QStringLiteral("FABRICA DOIS"));
    EXPECT_EQ(h.refreshed, QList<int>{2});
    EXPECT_TRUE(h.next->hasFocus());

    // An unknown code is reported, the box keeps the focus and the list is refreshed
    // for it all the same.
    h.box->setFocus();
    h.box->setText(QStringLiteral("9"));
    QTest::keyClick(h.box, Qt::Key_Return);
    EXPECT_EQ(f.notices.notices, QStringList{QStringLiteral("Registro Inexiste")});
    EXPECT_EQ(h.refreshed, (QList<int>{2, 9}));
    EXPECT_EQ(h.window.focusWidget(), h.box);
    EXPECT_EQ(h.LR->text(), QStringLiteral("FABRICA DOIS")) << "the label keeps its text";
    if (!h.window.isActiveWindow())
        RegistrationFixture::showActive(&h.window);

    // Empty: "0", no message, no refresh, the focus to the grid.
    h.box->setFocus();
    h.box->clear();
    QTest::keyClick(h.box, Qt::Key_Return);
    EXPECT_EQ(h.box->text(), QStringLiteral("0"));
    EXPECT_TRUE(h.grid->hasFocus());
    EXPECT_EQ(h.refreshed.size(), 2);
    EXPECT_EQ(f.notices.notices.size(), 1);

    // Esc closes the window and no check follows.
    h.box->setFocus();
    h.box->setText(QStringLiteral("77"));
    QTest::keyClick(h.box, Qt::Key_Escape);
    EXPECT_TRUE(h.closed);
    h.next->setFocus();
    EXPECT_EQ(f.notices.notices.size(), 1);
}

TEST_F(ManufacturerCodeFieldTest, WindowsWithTheirOwnEmptyAndZeroRules)
{
    // Size grids: an empty box is refused with its own message.
    {
        Harness h(f.dm(), varianteRepresentada(30));
        RegistrationFixture::showActive(&h.window);
        h.box->setFocus();
        QTest::keyClick(h.box, Qt::Key_Return);
        EXPECT_EQ(f.notices.notices.value(0), QStringLiteral("Código inválido"));
        EXPECT_TRUE(h.box->text().isEmpty());
        EXPECT_TRUE(h.refreshed.isEmpty());
    }
    // Classes: "0" shows "Sem Representada" and lists the general classes.
    {
        Harness h(f.dm(), varianteRepresentada(24));
        RegistrationFixture::showActive(&h.window);
        h.box->setFocus();
        QTest::keyClicks(h.box, QStringLiteral("0"));
        QTest::keyClick(h.box, Qt::Key_Return);
        EXPECT_EQ(h.LR->text(), QStringLiteral("Sem Representada"));
        EXPECT_EQ(h.refreshed, QList<int>{0});
        h.box->setFocus();
        h.box->setText(QStringLiteral("8"));
        h.next->setFocus();
        EXPECT_EQ(f.notices.notices.value(1), QStringLiteral("Código Inexiste"));
    }
}
