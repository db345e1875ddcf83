// The client group window: picks from the grid and from the lookup choose the row
// that a save changes.
#include "registrations/client_group_registration_016.h"
#include "tests/registrations/registration_fixture.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::StandInLookup;

TEST(ClientGroupWindow, PickedGroupsAreTheOnesSaved)
{
    RegistrationFixture f;
    f.insertCodes(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"),
                  {{2, QStringLiteral("VAREJO")}, {5, QStringLiteral("ATACADO")}, {6, QStringLiteral("REDES")}});
    StandInLookup lookup(17, f.dm().QGruCli, QStringLiteral("select * from GRUCLI"));
    TRepForDet016 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_EQ(window.DBGrid1->columnWidth(1), 400);
    EXPECT_EQ(f.dm().QGruCli.asInteger(QStringLiteral("CODIGO")), 6) << "entering the code field goes to the last group";
    QLineEdit *descricao = window.edit(QStringLiteral("Descricao"));

    // Group 2 by its code, then group 5 picked in the grid: the save changes group 5 only.
    QTest::keyClicks(window.Codigo, QStringLiteral("2"));
    QTest::keyClick(window.Codigo, Qt::Key_Return);
    EXPECT_EQ(descricao->text(), QStringLiteral("VAREJO"));
    f.dm().QGruCli.locate(QStringLiteral("CODIGO"), 5);
    window.showQuery();
    window.SpeedButton1->click();
    EXPECT_EQ(window.Cod, 5);
    EXPECT_TRUE(descricao->hasFocus());
    descricao->setText(QStringLiteral("ATACADO SUL"));
    QTest::keyClick(descricao, Qt::Key_Return);
    EXPECT_TRUE(window.BitBtn2->hasFocus()) << "Enter moves to the save button";
    window.BitBtn2->click();
    EXPECT_EQ(f.read(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), 5), QStringLiteral("ATACADO SUL"));
    EXPECT_EQ(f.read(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), 2), QStringLiteral("VAREJO"));

    // Consulta: the lookup's pick is loaded; saving unchanged rewrites the same row.
    lookup.pick(6);
    window.SpeedButton2->click();
    EXPECT_EQ(window.Codigo->text(), QStringLiteral("6"));
    EXPECT_EQ(descricao->text(), QStringLiteral("REDES"));
    window.BitBtn2->setFocus(Qt::TabFocusReason);
    window.BitBtn2->click();
    EXPECT_EQ(f.read(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), 6), QStringLiteral("REDES"));
    EXPECT_EQ(f.count(QStringLiteral("GRUCLI")), 3);

    // A lookup closed on an empty result loads nothing and says nothing.
    lookup.fail();
    window.SpeedButton2->click();
    EXPECT_EQ(descricao->text(), QString());
    EXPECT_TRUE(f.notices.notices.isEmpty());
}
