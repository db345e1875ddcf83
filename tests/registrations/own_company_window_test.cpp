// The own-company window: what it shows at opening, the computer's switches that
// store themselves at each click, and a save through its button.
#include "registrations/own_company_window_021.h"
#include "data/computer_flags.h"
#include "tests/registrations/registration_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;

namespace {

// The rows are prepared before the window is built, because it reads them when it opens. After
// that the tables are read directly, so the checks do not depend on what the window shows.
TEST(OwnCompanyWindowTest, OpensLoadedSwitchesStoreOnClickAndSaveRoundTrips)
{
    RegistrationFixture f;
    if (f.count(QStringLiteral("USUARIO")) == 0)
        f.insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}});
    // With SENHA null no password is stored in USUARIO, so the first save below can set one
    // without giving an old one.
    f.dm().QTransf.setSql(QStringLiteral("update USUARIO set NOME = 'QUIB', SENHA = NULL where CODIGO = 1"));
    f.dm().QTransf.execSql();
    f.insert(QStringLiteral("REPRES"), {{"CODIGO", 1}, {"NOME", "QUIB"}, {"OBSERVACAO", "NOTA"}, {"CONPRO", 1},
                                        {"PEDSEQ", 50}, {"TIPORELATORIO", 3}});
    QString par(65, QLatin1Char('N'));
    par[42] = QLatin1Char('0'); // the reminder is on: the box asking for none shows checked
    GravaParametro(f.dm(), par);

    TRepForDet021 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_EQ(window.field(QStringLiteral("Nome"))->text(), QStringLiteral("QUIB"));
    EXPECT_EQ(window.Observacao->toPlainText(), QStringLiteral("NOTA"));
    EXPECT_EQ(window.group(QStringLiteral("ConPro"))->currentIndex(), 1);
    EXPECT_EQ(window.group(QStringLiteral("TipoRel"))->currentIndex(), 3);
    EXPECT_TRUE(window.computerBoxes[ComputerFlags::Aviso]->isChecked());
    // Filling the boxes at opening changes their state, and they store themselves when clicked.
    // The string must still equal the one written above, or merely opening the window would alter
    // the computer's settings.
    EXPECT_EQ(LeParametro(f.dm()), par) << "showing the switches writes nothing";
    EXPECT_TRUE(window.Senha->text().isEmpty());

    // Two clicks bring the box back to where it was, yet leave a trace: the string began with a
    // capital N at index 51, and the small n found there shows that the clicks did store.
    window.computerBoxes[ComputerFlags::Ani]->click();
    window.computerBoxes[ComputerFlags::Ani]->click();
    EXPECT_EQ(LeParametro(f.dm()).at(51), QLatin1Char('n'));

    window.field(QStringLiteral("Nome"))->setText(QStringLiteral("QUIB NOVA"));
    window.Observacao->setPlainText(QStringLiteral("NOTA NOVA"));
    window.manufacturerBoxes[ManufacturerFlags::ConDat]->setChecked(true);
    window.Senha->setText(QStringLiteral("geral"));
    EXPECT_TRUE(window.Grava1Click());
    EXPECT_EQ(f.read(QStringLiteral("REPRES"), QStringLiteral("NOME"), 1).toString(), QStringLiteral("QUIB NOVA"));
    EXPECT_EQ(f.read(QStringLiteral("REPRES"), QStringLiteral("OBSERVACAO"), 1).toString(), QStringLiteral("NOTA NOVA"));
    EXPECT_EQ(f.read(QStringLiteral("REPRES"), QStringLiteral("PEDSEQ"), 1).toInt(), 50);
    // The ConDat box lands at index 20 of the flags string, position 21 counted from 1, as the
    // digit 1.
    EXPECT_EQ(f.read(QStringLiteral("PAREMP"), QStringLiteral("PARAMETRO"), 1).toString().at(20), QLatin1Char('1'));
    EXPECT_TRUE(window.Senha->text().isEmpty()) << "the password is never shown back";

    // A password is stored by now and SenhaConfirma was left empty, so this save must fail as a
    // whole. The new name is there to show that no other field slips through with it.
    window.Senha->setText(QStringLiteral("outra"));
    window.field(QStringLiteral("Nome"))->setText(QStringLiteral("RECUSADA"));
    EXPECT_FALSE(window.Grava1Click());
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("A senha anterior nao bate - dados não serão alterados"));
    EXPECT_EQ(f.read(QStringLiteral("REPRES"), QStringLiteral("NOME"), 1).toString(), QStringLiteral("QUIB NOVA"));
}

TEST(OwnCompanyWindowTest, PortTakesDigitsOnlyAndTheOldPasswordIsAskedWhenOneIsStored)
{
    RegistrationFixture f;
    if (f.count(QStringLiteral("USUARIO")) == 0)
        f.insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}});
    {
        // This window lives only inside the block. The one opened after it must learn from the
        // stored data, not from anything left in memory, that there is a password to ask for.
        TRepForDet021 window(f.dm());
        RegistrationFixture::showActive(&window);
        window.Senha->setText(QStringLiteral("antiga"));
        ASSERT_TRUE(window.Grava1Click());
    }
    TRepForDet021 window(f.dm());
    RegistrationFixture::showActive(&window);
    EXPECT_TRUE(window.senhaGravada());
    EXPECT_FALSE(window.SenhaConfirma->isVisible()) << "shown only when a new password is typed";
    EXPECT_TRUE(window.Pag1->isChecked());

    QLineEdit *port = window.field(QStringLiteral("PorNoSer"));
    port->clear();
    port->setFocus();
    // The keys are sent one at a time, as from a keyboard, so that the field can turn each down:
    // 1, 2 and 3 stay and the a is dropped. Setting the text directly would skip a line edit's
    // validator.
    QTest::keyClicks(port, QStringLiteral("12a3"));
    EXPECT_EQ(port->text(), QStringLiteral("123"));

    window.Senha->setText(QStringLiteral("nova"));
    // Setting the text moves no focus, so the handler for leaving the field is called by hand. It
    // is the step that brings SenhaConfirma into view.
    window.SenhaExit();
    EXPECT_TRUE(window.SenhaConfirma->isVisible());
    window.SenhaConfirma->setText(QStringLiteral("."));
    EXPECT_FALSE(window.SenhaConfirmaExit()) << "a dot is no way around the check";
    EXPECT_EQ(f.notices.notices.last(), QStringLiteral("A senha anterior nao bate"));
    window.SenhaConfirma->setText(QStringLiteral("antiga"));
    EXPECT_TRUE(window.SenhaConfirmaExit());
    EXPECT_TRUE(window.Grava1Click());

    window.Pag2Click();
    EXPECT_TRUE(window.Pag2->isChecked());
    // A widget holds the keyboard focus only while its window is the active one, so the window is
    // activated again if the page change cost it that; otherwise the focus check below could fail
    // for no fault of Pag1Click.
    if (!window.isActiveWindow())
        RegistrationFixture::showActive(&window);
    window.Pag1Click();
    EXPECT_TRUE(window.field(QStringLiteral("Nome"))->hasFocus());
}

// The own company as another computer wrote it, its texts holding marks of empty texts, saved
// as it opened: its row stays as it was. Then a text showing a mark typed into: it stores what
// was typed, and the rest stays.
TEST(OwnCompanyWindowTest, ACompanySavedAsOpenedKeepsItsMarksAndATypedFieldStoresWhatWasTyped)
{
    RegistrationFixture f;
    if (f.count(QStringLiteral("USUARIO")) == 0)
        f.insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}});
    // Every column the save writes holds a value: the numbers it always writes among them.
    f.dm().QTransf.setSql(QStringLiteral(
        "update USUARIO set NOME = 'QUIB', NOMEFANTASIA = '.', IE = '..', CGC = '11.222.333/0001-81', "
        "ENDERECO = '.', BAIRRO = '..', CIDADE = 'FLORIPA', UF = 'SC', CEP = '88000-100', WEB = '.', EMAIL = '..', "
        "PRIORIDADE = 1, PRIORIDADE2 = 0, CONTATO = '.', FAX = '..', TELEFONE = '.', CELULAR = '..', OBS = '.', "
        "AGENDA = 0, NUMDIADES = 3, TIPO = 0, EMAILVEN = '.', HINT = 0, NUMPOR = 0, PASTARECENVPED = '.', "
        "PASTAREPLICA = '..' where CODIGO = 1"));
    f.dm().QTransf.execSql();
    const QVariantMap key{{QStringLiteral("CODIGO"), 1}};
    // The row comes as one COLUMN=value text for each column, read before any window opens, so a
    // comparison with it covers every column the list holds and not just the ones a test thinks
    // of.
    const QStringList before = f.storedRow(QStringLiteral("USUARIO"), key);

    {
        TRepForDet021 window(f.dm());
        RegistrationFixture::showActive(&window);
        EXPECT_EQ(window.field(QStringLiteral("NomeFantasia"))->text(), QString()) << "a mark shows as nothing";
        ASSERT_TRUE(window.Grava1Click());
    }
    EXPECT_EQ(f.storedRow(QStringLiteral("USUARIO"), key), before);

    TRepForDet021 window(f.dm());
    RegistrationFixture::showActive(&window);
    QLineEdit *contato = window.field(QStringLiteral("Contato"));
    contato->setFocus(Qt::TabFocusReason);
    // Typed in small letters and expected as ANA: the field puts what is typed in capitals, and
    // that is what gets stored.
    QTest::keyClicks(contato, QStringLiteral("ana"));
    ASSERT_TRUE(window.Grava1Click());
    QStringList expected = before;
    // The replacement is by plain text, so the dot stands for itself. It fits because CONTATO
    // holds a single dot; with two, one would be left behind, giving CONTATO=ANA. as the expected
    // value.
    expected.replaceInStrings(QStringLiteral("CONTATO=."), QStringLiteral("CONTATO=ANA"));
    EXPECT_EQ(f.storedRow(QStringLiteral("USUARIO"), key), expected);
}

} // namespace
