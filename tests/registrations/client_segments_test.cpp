// Attaching segments to a client and detaching them, through the client window's panel.
#include "registrations/client_segments.h"
#include "registrations/client_segments_panel.h"
#include "tests/registrations/registration_fixture.h"

#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// Checks the panel's two buttons by what they leave in the tables and in the notices, with the
// client's segments read back through the data module. This helper has a ClientSegments of its own
// fill QSegCli for the client, then turns each row into one text, so code 1 named CALCADOS gives
// "1 CALCADOS". It works on the same data module as the panel and walks QSegCli past its last row.
// That is why the test calls the panel's own refresh before it goes on pressing buttons.
QStringList segmentsOf(RegistrationFixture &f, int client)
{
    ClientSegments segments(f.dm());
    segments.AtualizaSegmentosCliente(client);
    QStringList out;
    SharedQuery &mine = f.dm().QSegCli;
    for (bool more = mine.first(); more; more = mine.next())
        out << QStringLiteral("%1 %2").arg(mine.asInteger(QStringLiteral("CODSEG"))).arg(mine.asString(QStringLiteral("DESCRICAO")));
    return out;
}

} // namespace

TEST(ClientSegmentsTest, ThePanelAttachesConsecutiveSegmentsRefusesRepeatsAndDetaches)
{
    RegistrationFixture f;
    f.insertCodes(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"),
                  {{1, QStringLiteral("CALCADOS")}, {2, QStringLiteral("BOLSAS")}});
    QWidget host;
    host.resize(900, 600);
    ClientSegmentsPanel panel(f.dm(), &host);
    panel.abre(5);
    EXPECT_EQ(panel.DBGrid2->model()->rowCount(), 0);

    panel.SpeedButton21->click();
    // No row is selected between the two presses, so the first press itself has to move the
    // left-hand list from code 1 to code 2.
    panel.SpeedButton21->click();
    EXPECT_EQ(segmentsOf(f, 5), QStringList({QStringLiteral("1 CALCADOS"), QStringLiteral("2 BOLSAS")}))
        << "repeated presses attach consecutive segments";

    panel.AtualizaSegmentosCliente();
    EXPECT_EQ(panel.DBGrid2->model()->rowCount(), 2);
    panel.SpeedButton21->click(); // the first segment again
    EXPECT_EQ(f.notices.notices, QStringList({QStringLiteral("JÁ LANÇADO !!")}));
    // The refused repeat adds no row: codes 1 and 2 from the first two presses are still all there
    // is.
    EXPECT_EQ(f.count(QStringLiteral("SEGCLI")), 2);

    // The name stays as it was when attached.
    {
        // The rename is committed before the panel refreshes. A name taken from SEGMENTO at
        // reading time would then show as "1 SAPATOS", so "1 CALCADOS" proves that the name is
        // kept with the attachment.
        FbTransaction transaction(f.dm().DalmorQuibTransFB);
        f.dm().QTransf.setSql(QStringLiteral("update SEGMENTO set DESCRICAO = 'SAPATOS' where CODIGO = 1"));
        f.dm().QTransf.execSql();
        transaction.commit();
    }
    panel.AtualizaSegmentosCliente();
    EXPECT_EQ(segmentsOf(f, 5).value(0), QStringLiteral("1 CALCADOS"));

    // Detaching the current one (the last) of the right-hand list; an empty list does nothing.
    panel.AtualizaSegmentosCliente();
    panel.SpeedButton20->click();
    EXPECT_EQ(segmentsOf(f, 5), QStringList({QStringLiteral("1 CALCADOS")}));
    panel.AtualizaSegmentosCliente();
    panel.SpeedButton20->click();
    // This press finds the list already empty. The single notice counted below is the one from the
    // refused repeat.
    panel.SpeedButton20->click();
    EXPECT_EQ(f.count(QStringLiteral("SEGCLI")), 0);
    EXPECT_EQ(f.notices.notices.size(), 1) << "no message";
}
