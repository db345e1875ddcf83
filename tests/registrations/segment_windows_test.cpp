// The segment registration, the client segments window and the e-mail to a segment.
#include "mail/segment_email_077.h"
#include "mail/segment_mailing.h"
#include "registrations/client_segments_panel.h"
#include "registrations/client_segments_window_076.h"
#include "registrations/segment_registration_075.h"
#include "tests/registrations/registration_fixture.h"
#include "ui/template/window_catalog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// The marked argument fills SELECIONADO, the mark an e-mail selection leaves on a client. It is 0
// unless a test wants a client that an earlier mailing had marked.
void addClient(RegistrationFixture &f, int code, const char *name, const char *email, int situacao, int marked = 0)
{
    f.insert(QStringLiteral("CLIENTE"), {{QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), QLatin1String(name)},
                                         {QStringLiteral("EMAIL"), QLatin1String(email)},
                                         {QStringLiteral("SITUACAO"), situacao}, {QStringLiteral("SELECIONADO"), marked}});
}

// Writes the SEGCLI row directly, without the window. DESCRICAO is the fixed text SEG whatever the
// segment is called, so the tests go by row counts and codes, not by this text.
void attach(RegistrationFixture &f, int client, int segment)
{
    f.insert(QStringLiteral("SEGCLI"), {{QStringLiteral("CODCLI"), client}, {QStringLiteral("CODSEG"), segment},
                                        {QStringLiteral("DESCRICAO"), QStringLiteral("SEG")}});
}

} // namespace

TEST(SegmentRegistration, NewNamesMustBeUniqueAndEmptyNamesAreDots)
{
    RegistrationFixture f;
    TRepForDet075 window(f.dm());
    RegistrationFixture::showActive(&window);
    QLineEdit *descricao = window.edit(QStringLiteral("Descricao"));
    // Return on an emptied code field starts a new segment, which is given the next code when
    // saved. The window is made active again at the end because the next call starts by moving the
    // focus.
    auto include = [&](const QString &name) {
        window.Codigo->setFocus();
        window.Codigo->clear();
        QTest::keyClick(window.Codigo, Qt::Key_Return);
        descricao->setText(name);
        window.BitBtn2->click();
        RegistrationFixture::showActive(&window);
    };
    include(QStringLiteral("CALCADOS"));
    EXPECT_EQ(f.read(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), 1), QStringLiteral("CALCADOS"))
        << "the first segment gets code 1";
    // The refused name uses up no code: CALCADOS has 1, this attempt stores nothing, and O'REILLY
    // below is found under 2.
    include(QStringLiteral("CALCADOS"));
    EXPECT_EQ(f.notices.notices, QStringList({QStringLiteral("ESTA DESCRICAO JÁ EXISTE")}));
    EXPECT_EQ(f.count(QStringLiteral("SEGMENTO")), 1);
    include(QStringLiteral("O'REILLY"));
    EXPECT_EQ(f.read(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), 2), QStringLiteral("O'REILLY"))
        << "a quote is a character like any other";
    // An empty name is not refused. It is stored as two dots, under code 3.
    include(QString());
    EXPECT_EQ(f.read(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), 3), QStringLiteral(".."));

    // Renaming a stored segment to a name in use goes through.
    window.Codigo->setFocus();
    window.Codigo->setText(QStringLiteral("2"));
    QTest::keyClick(window.Codigo, Qt::Key_Return);
    // Stops here unless code 2 was really loaded, since otherwise the save below would not be a
    // renaming.
    ASSERT_EQ(descricao->text(), QStringLiteral("O'REILLY"));
    descricao->setText(QStringLiteral("CALCADOS"));
    window.BitBtn2->click();
    // The uniqueness check belongs to new segments only, so codes 1 and 2 now both hold CALCADOS.
    EXPECT_EQ(f.read(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), 2), QStringLiteral("CALCADOS"));
}

TEST(ClientSegmentsWindow, ListsActiveClientsAndAttachesToTheOneChosen)
{
    RegistrationFixture f;
    addClient(f, 1, "ALFA", "a@x.com", 0);
    addClient(f, 2, "BETA", "b@x.com", 1);
    addClient(f, 3, "GAMA", "c@x.com", 2);
    f.insertCodes(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), {{1, QStringLiteral("CALCADOS")}});
    attach(f, 3, 1);
    // Counted before the window exists and compared after the inner block has destroyed it, so a
    // row left behind by the window would show as a difference.
    const int registered = f.registryRows();
    {
        TRepForDet076 window(f.dm());
        RegistrationFixture::showActive(&window);
        // Situations 0 and 2 are listed and 1 is not, which leaves ALFA in row 0 and GAMA in row
        // 1.
        EXPECT_EQ(window.DBGridCli->model()->rowCount(), 2) << "active and blocked clients";
        EXPECT_EQ(window.Segmentos->client(), 1);
        EXPECT_EQ(window.Segmentos->DBGrid2->model()->rowCount(), 0);

        // Moving the current row is enough for the panel to follow. Row 1 is GAMA, code 3, whose
        // one attached segment then fills the second grid.
        window.DBGridCli->setCurrentIndex(window.DBGridCli->model()->index(1, 0));
        EXPECT_EQ(window.Segmentos->client(), 3);
        EXPECT_EQ(window.Segmentos->DBGrid2->model()->rowCount(), 1);

        // Typing searches every client, the deactivated included.
        QTest::keyClicks(window.DBGridCli, QStringLiteral("bet"));
        // The keys add up to one search text, shown in capitals. It leaves only BETA, which the
        // opening list had omitted for its situation 1.
        EXPECT_EQ(window.Label3->text(), QStringLiteral("BET"));
        ASSERT_EQ(window.DBGridCli->model()->rowCount(), 1);
        EXPECT_EQ(window.Segmentos->client(), 2);
        // Attaches the only segment to the client the panel follows, now 2. With the row inserted
        // for client 3 at the start, SEGCLI goes from 1 row to 2.
        window.Segmentos->SpeedButton21->click();
        EXPECT_EQ(f.count(QStringLiteral("SEGCLI")), 2);
        window.close();
    }
    EXPECT_EQ(f.registryRows(), registered) << "the window leaves the open-window registry";
}

TEST(SegmentEmail, RecipientsAreTheListedClientsOfTheSegmentInBlindCopy)
{
    RegistrationFixture f;
    addClient(f, 1, "ALFA", "a@x.com", 0);
    addClient(f, 2, "BETA", "..", 0);
    addClient(f, 3, "GAMA", "c@x.com", 2);
    addClient(f, 4, "DELTA", "d@x.com", 1, 1);  // deactivated, marked by an old mailing
    addClient(f, 5, "EPSILON", "e@x.com", 0, 1); // marked before, not in the segment
    addClient(f, 6, "ZETA", "z@x.com", 3);       // potential
    f.insertCodes(QStringLiteral("SEGMENTO"), QStringLiteral("DESCRICAO"), {{7, QStringLiteral("BOLSAS")}});
    // EPSILON, code 5, is left out on purpose: its old mark alone must not make it a recipient.
    for (int client : {1, 2, 3, 4, 6})
        attach(f, client, 7);

    // Of the five attached clients, 2 has only dots for an address, 4 is deactivated and 6 is
    // potential, so 1 and 3 remain. The list is sorted because its order is not part of what is
    // checked.
    QStringList recipients = segmentRecipients(f.dm(), 7);
    recipients.sort();
    EXPECT_EQ(recipients, QStringList({QStringLiteral("a@x.com"), QStringLiteral("c@x.com")}));
    // The call also rewrites the marks in the database: client 5 loses its old one and client 3, a
    // recipient, gains one.
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SELECIONADO"), 5).toInt(), 0);
    EXPECT_EQ(f.read(QStringLiteral("CLIENTE"), QStringLiteral("SELECIONADO"), 3).toInt(), 1);

    QList<QVariantMap> opened;
    // Takes the place of the opener of window 2, so that the inputs it would receive are kept for
    // checking and no window opens.
    registerWindow(2, WindowOpener([&](const QVariantMap &inputs) {
                       opened << inputs;
                       return QVariantMap();
                   }));
    {
        f.dm().QSeg.setSql(QStringLiteral("select * from SEGMENTO"));
        f.dm().QSeg.open();
        TRepForDet077 window(f.dm());
        RegistrationFixture::showActive(&window);
        auto *grid = window.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *envia = window.findChild<QPushButton *>(QStringLiteral("Executa"));
        // With no segment chosen yet, the button gives a notice and the opener is not called.
        envia->click();
        EXPECT_EQ(f.notices.notices, QStringList({QStringLiteral("VOCÊ DEVE SELECIONAR (CLICANDO) UM SEGMENTO")}));
        EXPECT_TRUE(opened.isEmpty());

        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Setting the current index sends no mouse click, so the handler that chooses the segment
        // is called directly.
        window.DBGrid1CellClick();
        EXPECT_EQ(window.segmentoText(), QStringLiteral("BOLSAS - 7"));
        envia->click();
        ASSERT_EQ(opened.size(), 1);
        // The addresses travel in the blind copy field alone, joined by semicolons, so no client
        // sees another's address.
        EXPECT_TRUE(opened[0].value(QStringLiteral("edtTo")).toString().isEmpty());
        QStringList bcc = opened[0].value(QStringLiteral("edtBCC")).toString().split(QLatin1Char(';'));
        bcc.sort();
        EXPECT_EQ(bcc, QStringList({QStringLiteral("a@x.com"), QStringLiteral("c@x.com")}));
        EXPECT_TRUE(envia->isEnabled());
    }
    // The opener above refers to the local list of this test, so it must be replaced before that
    // list goes out of scope.
    registerWindow(2, WindowOpener());
}
