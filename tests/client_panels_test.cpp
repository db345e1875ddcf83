/*
 * Drives the client panels and the classes behind them (status footer, observations, credit limit,
 * group and contacts) against the rows that a fixture writes before each test. The tests without
 * widgets call those classes directly and read the tables back by their own SQL, so a wrong write
 * can't be hidden by an equally wrong read. The panel tests add a shown, active host window and a
 * catcher for notices, then send keys and clicks and check the widgets, the notices and the stored
 * rows. Client-dependent panels take their client from the current row of QCli, so makeCurrent
 * comes before opening them. After a notice the window has to be made active again before focus is
 * checked.
 */
#include "main_window/client_group.h"
#include "main_window/client_observations.h"
#include "main_window/client_status.h"
#include "main_window/contacts_panel.h"
#include "main_window/credit_limit.h"
#include "main_window/group_panel.h"
#include "main_window/observation_panel.h"
#include "data/db_error.h"
#include "data/table_rows.h"
#include "tests/notice_catcher.h"
#include "tests/test_databases.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace repquib;
using repquib::testing::NoticeCatcher;
using repquib::testing::TestDatabases;
using repquib::testing::scalar;

namespace {

// Compared whole with the notice of the observation panel and with the error of the contacts
// panel, so both have to keep exactly this spelling.
const QString kNoClient = QStringLiteral("Cliente não existe!! - Voce deve cadastrar pelo menos um cliente");

// Clients of group 4 in every situation, one without a group, one of group 0 (not
// registered in GRUCLI) and one of a group that is not registered either.
class ClientPanelsTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are built, so dm is ready for use, and
    // before each test body.
    void SetUp() override
    {
        // Group 4 is the only one registered. Groups 0 and 9, used by clients below, are left out
        // so that a code without a GRUCLI row can be tested.
        insertRow(dm->QServ, schemaTable(QStringLiteral("GRUCLI")),
                  {{QStringLiteral("CODIGO"), 4}, {QStringLiteral("DESCRICAO"), QStringLiteral("ATACADO")}});
        // Together the rows cover situations 0 to 3. The empty braces of client 20 make an invalid
        // QVariant, which is how "no group code" is kept apart from group 0.
        const struct {
            int code;
            const char *name;
            int situation;
            QVariant group;
        } clients[] = {
            {10, "MARIANA MODAS", 0, 4},   {11, "BAZAR BLOQUEADO", 2, 4}, {12, "LOJA DESATIVADA", 1, 4},
            {13, "POTENCIAL & CIA", 3, 4}, {20, "SEM GRUPO LTDA", 0, {}}, {30, "GRUPO ZERO ME", 0, 0},
            {40, "GRUPO PERDIDO", 0, 9},
        };
        for (const auto &c : clients) {
            insertRow(dm->QServ, schemaTable(QStringLiteral("CLIENTE")),
                      {{QStringLiteral("CODIGO"), c.code}, {QStringLiteral("NOME"), QString::fromUtf8(c.name)},
                       {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-%1").arg(c.code)},
                       {QStringLiteral("TELEFONE"), QStringLiteral("(19) 3333-00%1").arg(c.code)},
                       {QStringLiteral("CIDADE"), QStringLiteral("CAMPINAS")},
                       {QStringLiteral("EMAIL"), QStringLiteral("c%1@x.com.br").arg(c.code)},
                       {QStringLiteral("SITUACAO"), c.situation}, {QStringLiteral("CODGRU"), c.group}});
        }
        // The only manufacturer. An unfiltered select on REPRES therefore lands on code 5, and a
        // code such as 77 is sure to be unknown.
        insertRow(dm->QTransf, schemaTable(QStringLiteral("REPRES")),
                  {{QStringLiteral("CODIGO"), 5}, {QStringLiteral("NOME"), QStringLiteral("CALÇADOS BEIRA RIO")}});
    }

    // Makes a client the current row of QCli, whatever its situation.
    void makeCurrent(int code)
    {
        // Selects by code alone, with no condition on SITUACAO, so blocked and deactivated clients
        // can be made current too.
        dm->QCli.setSql({QStringLiteral("select * from CLIENTE"), QStringLiteral("where CODIGO = :CODIGO")});
        dm->QCli.setParam(QStringLiteral("CODIGO"), code);
        dm->QCli.open();
        // A fatal assertion leaves only this helper. The calling test goes on, so a client that
        // wasn't found shows again in the checks that follow.
        ASSERT_TRUE(dm->QCli.hasCurrentRow());
    }

    // One row of a table read back, or none.
    std::optional<QVariantMap> row(const QString &sql, const QVariantMap &params)
    {
        // Works on the data module's shared QServ, replacing its SQL at each call. The caller gets
        // a copied map, which stays valid when the next call reuses the query.
        SharedQuery &q = dm->QServ;
        q.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        if (!q.hasCurrentRow())
            return std::nullopt;
        QVariantMap values;
        // Keys are put in upper case, so a lookup must be written that way: the column inserted as
        // LimiteCredito is found as LIMITECREDITO. In another case QVariantMap would give an
        // invalid value, which reads as empty or 0.
        for (const QString &field : q.fieldNames())
            values.insert(field.toUpper(), q.value(field));
        return values;
    }

    // The key is the pair of client and manufacturer. Manufacturer 0 is an ordinary key here and
    // holds the client's general observation.
    std::optional<QVariantMap> observationRow(int client, int manufacturer)
    {
        return row(QStringLiteral("select * from CLIOBS where CODIGO = :C and CODREP = :R"),
                   {{QStringLiteral("C"), client}, {QStringLiteral("R"), manufacturer}});
    }

    // Takes the manufacturer first, the reverse of observationRow. Both arguments are int, so the
    // compiler doesn't notice a swap: limitRow(1, 10) is manufacturer 1 and client 10.
    std::optional<QVariantMap> limitRow(int manufacturer, int client)
    {
        return row(QStringLiteral("select * from NUMCLI where CODIGOREPRES = :R and CODIGOCLIENTE = :C"),
                   {{QStringLiteral("R"), manufacturer}, {QStringLiteral("C"), client}});
    }

    // A contact belongs to its owner through ASSOCIA and CODASS together: 1 with 10 is a contact
    // of client 10, while 0 with 10 is one of a manufacturer with the same code.
    void addContact(int code, int associa, int owner, const QString &name)
    {
        insertRow(dm->QServ, schemaTable(QStringLiteral("CONTATOS")),
                  {{QStringLiteral("CODIGO"), code}, {QStringLiteral("ASSOCIA"), associa},
                   {QStringLiteral("CODASS"), owner}, {QStringLiteral("NOME"), name},
                   {QStringLiteral("CARGO"), QStringLiteral("COMPRAS")}, {QStringLiteral("TELEFONE"), QStringLiteral("1")},
                   {QStringLiteral("RAMAL"), QStringLiteral("")}, {QStringLiteral("CELULAR"), QStringLiteral("2")},
                   {QStringLiteral("EMAIL"), QStringLiteral("e@x.com")}, {QStringLiteral("DIAMESANI"), QStringLiteral("")},
                   {QStringLiteral("OBSERVACAO"), QStringLiteral("")}});
    }

    // Declared before dm because dm is made by calling it. Members are destroyed in reverse order,
    // so the data module goes before the databases it came from.
    TestDatabases dbs;
    std::unique_ptr<TDMTab> dm = dbs.dataModule();
};

// The panels inside a shown, active window, as the main window holds them.
class PanelWidgetsTest : public ClientPanelsTest {
protected:
    // GoogleTest calls only the most derived SetUp, so the seed rows exist here just because the
    // base version is called by hand.
    void SetUp() override
    {
        ClientPanelsTest::SetUp();
        host.resize(1200, 700);
        host.show();
        host.activateWindow();
        // Activation arrives through the event loop. Until the window is active, hasFocus() is
        // false for its widgets and the focus checks would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Gives the window back the activation a notice took (a desktop's window
    // manager does that by itself).
    void settle()
    {
        // Needed between a notice and any check of hasFocus(), which also depends on the window
        // being active.
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Finds a widget by type and object name, so the object names of the panels are part of what
    // these tests rely on. A missing one is reported by name without stopping, as GoogleTest's
    // fatal assertions work only in functions returning void.
    template <typename T>
    static T *child(const QWidget &panel, const char *name)
    {
        T *widget = panel.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The panels are locals of the test bodies, so they are destroyed before this window, which
    // lives as long as the fixture.
    QWidget host;
    // Texts are kept in the order of the notices. The tests read the second one with value(1),
    // which gives an empty string instead of failing hard when there was only one.
    NoticeCatcher notices;
};

} // namespace

// ---- status footer ----

TEST_F(ClientPanelsTest, StatusFooterShowsSituationAndGroup)
{
    const QColor navy(0, 0, 128), red(255, 0, 0), white(255, 255, 255), pink(0xFF, 0xEA, 0xEA);
    // The clients stand for their situations: 10 is 0, 11 is 2, 13 is 3 and 12 is 1. Only
    // situation 0 is navy on white. The last three rows reach the same group text by three
    // different routes.
    const struct {
        int client;
        const char *text;
        QColor font;
        QColor footer;
        const char *group;
    } cases[] = {
        {10, "ATIVADO", navy, white, "Grup: ATACADO"},
        {11, "BLOQUEADO", red, pink, "Grup: ATACADO"},
        {13, "EM POTENCIAL", red, pink, "Grup: ATACADO"},
        {12, "DESATIVADO", red, pink, "Grup: ATACADO"},
        {20, "ATIVADO", navy, white, "SEM GRUPO"}, // no group code
        {30, "ATIVADO", navy, white, "SEM GRUPO"}, // group 0
        {40, "ATIVADO", navy, white, "SEM GRUPO"}, // group not registered
    };
    for (const auto &c : cases) {
        makeCurrent(c.client);
        const ClientStatus status = MostraSituacaoCliente(*dm);
        EXPECT_EQ(status.situationText.value_or(QStringLiteral("(kept)")), QString::fromUtf8(c.text)) << c.client;
        EXPECT_EQ(status.situationColour, c.font) << c.client;
        EXPECT_EQ(status.footerColour, c.footer) << c.client;
        EXPECT_EQ(status.groupText, QString::fromUtf8(c.group)) << c.client;
    }

    // With QCli closed there is no row to read. The status then falls back to situation 0 without
    // a group, not to an error.
    dm->QCli.close();
    const ClientStatus none = MostraSituacaoCliente(*dm);
    EXPECT_EQ(none.situation, 0) << "nothing readable counts as 0";
    EXPECT_EQ(none.situationText, QStringLiteral("ATIVADO"));
    EXPECT_EQ(none.groupText, QStringLiteral("SEM GRUPO"));
}

TEST_F(ClientPanelsTest, UnknownSituationKeepsTheLabelTextOnWhite)
{
    // Starts with a text other than ATIVADO, so that keeping it can be told from falling back to
    // the text of situation 0.
    QLabel situacao(QStringLiteral("BLOQUEADO"));
    QLabel grupo;
    QWidget footer;
    // The expected style sheet selects by this object name, which confines the background to the
    // footer and keeps it from the widgets inside it.
    footer.setObjectName(QStringLiteral("RodaPeTela1"));

    // 7 lies outside the situations 0 to 3 used by the clients. It brings no text, yet it still
    // brings colours: navy (#000080) on white, as for situation 0.
    ClientStatus status = statusForSituation(7);
    status.groupText = QStringLiteral("SEM GRUPO");
    EXPECT_FALSE(status.situationText.has_value());
    applyClientStatus(status, &situacao, &grupo, &footer);
    EXPECT_EQ(situacao.text(), QStringLiteral("BLOQUEADO")) << "the text is left as it was";
    EXPECT_TRUE(situacao.styleSheet().contains(QStringLiteral("#000080")));
    EXPECT_EQ(footer.styleSheet(), QStringLiteral("#RodaPeTela1 { background-color: #ffffff; }"));
    EXPECT_EQ(grupo.text(), QStringLiteral("SEM GRUPO"));

    // The same widgets are used again to show that a later status replaces the earlier colours.
    // Situation 2 gives red on pink, #ffeaea being the 0xFF, 0xEA, 0xEA of the footer test.
    applyClientStatus(statusForSituation(2), &situacao, &grupo, &footer);
    EXPECT_TRUE(situacao.styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_EQ(footer.styleSheet(), QStringLiteral("#RodaPeTela1 { background-color: #ffeaea; }"));
}

// ---- observations ----

TEST_F(ClientPanelsTest, ObservationIsInsertedThenUpdatedPerClientAndManufacturer)
{
    ClientObservations observations(*dm);
    // Holds a line break, accented letters and a long dash, so that a loss in the conversion to or
    // from the database would show in the comparison.
    const QString text = QStringLiteral("Entregar só pela manhã.\nCobrar frete à parte — ção");

    // The two flags follow the text as apresenta and trans, and are stored as the letters S and N.
    EXPECT_EQ(observations.save(10, 0, {text, true, false}), ObservationSaved::Inserted);
    std::optional<QVariantMap> stored = observationRow(10, 0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(SharedQuery::textOf(stored->value(QStringLiteral("OBSERVACAO"))), text);
    EXPECT_EQ(stored->value(QStringLiteral("APRESENTA")).toString(), QStringLiteral("S"));
    EXPECT_EQ(stored->value(QStringLiteral("TRANS")).toString(), QStringLiteral("N"));

    // Both flags are reversed from the first save, so an update that skipped or crossed them would
    // be caught. The count of 1 then shows that the existing row was changed and no second one
    // added.
    EXPECT_EQ(observations.save(10, 0, {QStringLiteral("outra"), false, true}), ObservationSaved::Updated);
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIOBS")).toInt(), 1);
    const std::optional<ClientObservation> read = observations.read(10, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, QStringLiteral("outra"));
    EXPECT_FALSE(read->apresenta);
    EXPECT_TRUE(read->trans);
    EXPECT_EQ(LeObservacao(dm->QCliObs), QStringLiteral("outra")) << "QCliObs is left on the row read";

    // A code no manufacturer has still keeps its own observation.
    EXPECT_FALSE(observations.manufacturerName(77));
    EXPECT_EQ(observations.manufacturerName(5), QStringLiteral("CALÇADOS BEIRA RIO"));
    EXPECT_EQ(observations.save(10, 77, {QStringLiteral("só da 77"), false, false}), ObservationSaved::Inserted);
    EXPECT_FALSE(observations.read(11, 0)) << "another client's observation is apart";

    // The row of manufacturer 77 for the same client is still there at this point, so a delete
    // that looked at the client alone would take it as well.
    observations.remove(10, 0);
    EXPECT_FALSE(observationRow(10, 0));
    EXPECT_TRUE(observationRow(10, 77)) << "only the pair is deleted";
}

TEST_F(ClientPanelsTest, ManufacturerCodesFromTheFieldAndTheLookup)
{
    // Leading zeros don't change the base: 000123 is 123. An empty field gives no value instead of
    // 0, because 0 is a real code, that of the general observation.
    EXPECT_EQ(manufacturerCodeOf(QStringLiteral("0")), 0);
    EXPECT_EQ(manufacturerCodeOf(QStringLiteral("000123")), 123);
    EXPECT_FALSE(manufacturerCodeOf(QString()));

    // The pick is handed over as the current row of QRep, so closing the query stands for a lookup
    // left without a choice.
    dm->QRep.close();
    EXPECT_FALSE(pickedManufacturer(*dm)) << "a lookup that leaves no row";
    dm->QRep.setSql(QStringLiteral("select * from REPRES"));
    dm->QRep.open();
    EXPECT_EQ(pickedManufacturer(*dm), 5);
}

// ---- credit limit ----

TEST_F(ClientPanelsTest, CreditLimitTextIsCleanedAndReadWithBrazilianSeparators)
{
    // The machine's own locale must not matter.
    const QLocale previous;
    // In US English the point is the decimal sign and the comma groups digits, the reverse of the
    // texts below. Parsing or formatting that used the default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Save cleaning turns "R$ 1.234,56" into 1234.56 by dropping the currency sign and the
    // grouping point and reading the comma as the decimal sign. "1.2.3.4.5.6,00" has five points,
    // so one is left after four are dropped and the text is no number. An empty text gives no
    // amount, while "0" gives 0.
    const struct {
        const char *text;
        LimitCleaning cleaning;
        std::optional<double> amount;
    } cases[] = {
        {"1234,56", LimitCleaning::Leave, 1234.56},
        {"R$ 1.234,56", LimitCleaning::Save, 1234.56},
        {"R$ 1.234.567.890,12", LimitCleaning::Save, 1234567890.12},
        {"R$ 0,00", LimitCleaning::Save, 0.0},
        {"0", LimitCleaning::Leave, 0.0},
        {"r$ 5", LimitCleaning::Leave, 5.0}, // leaving the field also drops an "r"
        {"r$ 5", LimitCleaning::Save, std::nullopt},
        {"1,2,3", LimitCleaning::Save, std::nullopt},
        {"1.2.3.4.5.6,00", LimitCleaning::Save, std::nullopt}, // only four points are dropped
        {"", LimitCleaning::Save, std::nullopt},
        {"abc", LimitCleaning::Leave, std::nullopt},
    };
    // Presence is compared first and the amounts only when both exist, so a refused text can't
    // pass for 0.
    for (const auto &c : cases) {
        const std::optional<double> amount = parseLimit(cleanLimitText(QString::fromUtf8(c.text), c.cleaning));
        EXPECT_EQ(amount.has_value(), c.amount.has_value()) << c.text;
        if (amount && c.amount) {
            EXPECT_DOUBLE_EQ(*amount, *c.amount) << c.text;
        }
    }

    // The text on leaving has grouping and two decimals but no currency sign; the one on opening
    // puts "R$ " in front. 1234567.891 is rounded to 1.234.567,89.
    EXPECT_EQ(formatLimitOnLeave(1234.56), QStringLiteral("1.234,56"));
    EXPECT_EQ(formatLimitOnLeave(1234567.891), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(formatLimitOnLeave(0.5), QStringLiteral("0,50"));
    EXPECT_EQ(formatLimitOnOpen(1234.56), QStringLiteral("R$ 1.234,56"));
    EXPECT_EQ(formatLimitOnOpen(0), QStringLiteral("R$ 0,00"));
    EXPECT_TRUE(notAnAmountMessage(QStringLiteral("1,2,3")).contains(QStringLiteral("1,2,3")));

    // The default locale belongs to the whole process, so later tests would inherit the US one.
    // The checks above are non-fatal, which means this line is reached even when one of them
    // fails.
    QLocale::setDefault(previous);
}

TEST_F(ClientPanelsTest, CreditLimitIsStoredForTheOwnCompany)
{
    // A row of another manufacturer for the same client, there to be ignored by reading and left
    // alone by saving.
    insertRow(dm->QServ, schemaTable(QStringLiteral("NUMCLI")),
              {{QStringLiteral("CodigoRepres"), 2}, {QStringLiteral("CodigoCliente"), 10},
               {QStringLiteral("Cliente"), QStringLiteral("A-77")}, {QStringLiteral("LimiteCredito"), 99.0}});
    CreditLimit limit(*dm);
    EXPECT_DOUBLE_EQ(limit.read(10), 0.0) << "only the row of manufacturer 1 counts";

    // No row of manufacturer 1 exists yet, so this save has to create it, with the client's code
    // as text in CLIENTE.
    limit.save(10, *parseLimit(cleanLimitText(QStringLiteral("1234,56"), LimitCleaning::Leave)));
    std::optional<QVariantMap> stored = limitRow(1, 10);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value(QStringLiteral("CLIENTE")).toString(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(stored->value(QStringLiteral("LIMITECREDITO")).toDouble(), 1234.56);

    // What the panel shows on opening, saved unchanged, stores the same amount.
    const QString shown = formatLimitOnOpen(limit.read(10));
    EXPECT_EQ(shown, QStringLiteral("R$ 1.234,56"));
    limit.save(10, *parseLimit(cleanLimitText(shown, LimitCleaning::Save)));
    EXPECT_DOUBLE_EQ(limitRow(1, 10)->value(QStringLiteral("LIMITECREDITO")).toDouble(), 1234.56);

    // The fifth decimal is a 5 followed by more digits, so 1.23456789 becomes 1.2346; cutting it
    // off would give 1.2345.
    limit.save(10, 1.23456789);
    EXPECT_DOUBLE_EQ(limit.read(10), 1.2346) << "kept to four places";
    // Three saves leave one own row beside the one inserted at the start, so the later saves were
    // updates. The other row still has its 99.0 and its A-77.
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from NUMCLI")).toInt(), 2);
    EXPECT_DOUBLE_EQ(limitRow(2, 10)->value(QStringLiteral("LIMITECREDITO")).toDouble(), 99.0);
    EXPECT_EQ(limitRow(2, 10)->value(QStringLiteral("CLIENTE")).toString(), QStringLiteral("A-77"));
}

// ---- client group ----

TEST_F(ClientPanelsTest, GroupListsItsClientsInEverySituation)
{
    ClientGroup group(*dm);
    // The code is returned as text, which keeps "no group" (empty) apart from group 0 ("0"). A
    // client that doesn't exist throws instead of looking like one without a group.
    EXPECT_EQ(group.groupCodeOfClient(10), QStringLiteral("4"));
    EXPECT_EQ(group.groupCodeOfClient(20), QString()) << "no group code";
    EXPECT_EQ(group.groupCodeOfClient(30), QStringLiteral("0"));
    EXPECT_THROW(group.groupCodeOfClient(999), DbError);

    // Returns the heading and, in the same call, fills the data set that TCliGru() gives out and
    // the model reads.
    EXPECT_EQ(group.MostraGrupoCliente(QStringLiteral("4")), QStringLiteral("GRUPO: ATACADO"));
    const MemDataSet &rows = group.TCliGru();
    ASSERT_EQ(rows.recordCount(), 4);
    ClientGroupModel model(rows);
    ASSERT_EQ(model.rowCount(), 4);
    // The rows come in ascending order of code, which isn't the alphabetical order of the names.
    // The checks by row number depend on it.
    const int expectedCodes[] = {10, 11, 12, 13};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(model.data(model.index(r, 0)).toString(), QString::number(expectedCodes[r]));
        // Only client 10 has situation 0. The others are marked in bold with a foreground colour;
        // for the active row no colour is given, so the view keeps its own.
        const bool active = r == 0;
        EXPECT_EQ(model.data(model.index(r, 1), Qt::FontRole).value<QFont>().bold(), !active) << r;
        EXPECT_EQ(model.data(model.index(r, 5), Qt::ForegroundRole).isValid(), !active) << r;
    }
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QStringLiteral("11.222.333/0001-11")) << "CNPJ from CGC";
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("CNPJ"));

    EXPECT_EQ(group.MostraGrupoCliente(QStringLiteral("0")), QStringLiteral("GRUPO: ")) << "group 0 is not registered";
    // The call above refilled the data set under the model, so the model has to be reloaded before
    // its rows are checked. One row is left: client 30 has group 0, while client 20, without a
    // group code, isn't counted in it.
    model.reload();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("GRUPO ZERO ME"));

    // An empty code is refused, so it can't be used to list the clients without a group.
    EXPECT_THROW(group.MostraGrupoCliente(QString()), DbError);
}

// ---- the panels ----

TEST_F(PanelWidgetsTest, GeneralObservationIsInsertedThenUpdated)
{
    // The panel finds its client through the current row of QCli, so this has to come before
    // showForCurrentClient.
    makeCurrent(10);
    ObservationPanel panel(*dm, &host);
    auto *rep = child<QLineEdit>(panel, "Rep");
    auto *memo = child<QPlainTextEdit>(panel, "CliObs");
    auto *apresenta = child<QCheckBox>(panel, "Apresenta");
    auto *grava = child<QPushButton>(panel, "GraCliObs");

    ASSERT_TRUE(panel.showForCurrentClient());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(rep->hasFocus());
    // The background tells whether the field has the focus: yellow while it does, light grey once
    // it is left.
    EXPECT_EQ(rep->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x8C));
    QTest::keyClicks(rep, QStringLiteral("0x"));
    EXPECT_EQ(rep->text(), QStringLiteral("0")) << "only digits";
    QTest::keyClick(rep, Qt::Key_Return);
    EXPECT_FALSE(rep->hasFocus()) << "Enter moves on";
    EXPECT_EQ(rep->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));

    // The memo is filled only after Rep has been left. Entering Rep empties the memo and leaving
    // it reads the stored text, so anything typed earlier would be lost.
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("Entregar pela manha"));
    apresenta->setChecked(true);
    grava->click();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Registro Incluido")});
    settle();
    std::optional<QVariantMap> stored = observationRow(10, 0);
    ASSERT_TRUE(stored) << "manufacturer 0: the client's general observation";
    EXPECT_EQ(SharedQuery::textOf(stored->value(QStringLiteral("OBSERVACAO"))), QStringLiteral("Entregar pela manha"));
    EXPECT_EQ(stored->value(QStringLiteral("APRESENTA")).toString(), QStringLiteral("S"));
    EXPECT_EQ(stored->value(QStringLiteral("TRANS")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(rep->hasFocus());
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << "entering Rep empties the memo";

    QTest::keyClick(rep, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Entregar pela manha")) << "leaving Rep reads the observation";
    EXPECT_TRUE(apresenta->isChecked());
    memo->setFocus();
    // Puts the cursor behind the text that was read; from the start of the memo, the new words
    // would go in front of it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" e a tarde"));
    grava->click();
    EXPECT_EQ(notices.notices.value(1), QStringLiteral("Registro ALTERADO"));
    EXPECT_EQ(SharedQuery::textOf(observationRow(10, 0)->value(QStringLiteral("OBSERVACAO"))),
              QStringLiteral("Entregar pela manha e a tarde"));
    EXPECT_EQ(scalar(dm->DalmorQuib, QStringLiteral("select count(*) from CLIOBS")).toInt(), 1);
}

TEST_F(PanelWidgetsTest, UnknownManufacturerIsAnnouncedButItsObservationIsKept)
{
    // Writes the observation without the panel, as 77 has no row in REPRES and the panel is to
    // find it all the same.
    ClientObservations(*dm).save(10, 77, {QStringLiteral("Obs antiga"), false, true});
    makeCurrent(10);
    ObservationPanel panel(*dm, &host);
    auto *rep = child<QLineEdit>(panel, "Rep");
    auto *memo = child<QPlainTextEdit>(panel, "CliObs");
    auto *lr = child<QLabel>(panel, "LR");

    ASSERT_TRUE(panel.showForCurrentClient());
    QTest::keyClicks(rep, QStringLiteral("77"));
    QTest::keyClick(rep, Qt::Key_Return);
    // The notice may come after the key press has returned, so the event loop is run until it is
    // there, for three seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.notices.isEmpty(); }, 3000));
    settle();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Registro Inexiste")});
    EXPECT_TRUE(rep->hasFocus()) << "Rep takes the focus again";
    EXPECT_EQ(panel.CodRep, 77);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Obs antiga")) << "read although no manufacturer has the code";
    EXPECT_TRUE(child<QCheckBox>(panel, "Trans")->isChecked());
    EXPECT_TRUE(lr->text().isEmpty());

    // Leaving again with the same code goes on to the observation.
    QTest::keyClick(rep, Qt::Key_Return);
    // Gives a late notice time to appear; without the wait, a count still at 1 would prove little.
    QTest::qWait(50);
    EXPECT_EQ(notices.notices.size(), 1);
    EXPECT_FALSE(rep->hasFocus());
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral(" revista"));
    child<QPushButton>(panel, "GraCliObs")->click();
    EXPECT_EQ(notices.notices.value(1), QStringLiteral("Registro ALTERADO"));
    settle();
    EXPECT_EQ(SharedQuery::textOf(observationRow(10, 77)->value(QStringLiteral("OBSERVACAO"))),
              QStringLiteral("Obs antiga revista"));

    // A registered manufacturer shows its name.
    rep->clear();
    // Code 5 is registered, so the name is shown and no notice is added: the two counted below are
    // the unknown code and the saved change.
    QTest::keyClicks(rep, QStringLiteral("5"));
    QTest::keyClick(rep, Qt::Key_Return);
    EXPECT_EQ(lr->text(), QStringLiteral("CALÇADOS BEIRA RIO"));
    QTest::qWait(20);
    EXPECT_EQ(notices.notices.size(), 2);
}

TEST_F(PanelWidgetsTest, EscInRepClosesThePanelWithoutReading)
{
    ClientObservations(*dm).save(10, 0, {QStringLiteral("geral"), false, false});
    makeCurrent(10);
    ObservationPanel panel(*dm, &host);
    // A spy records only what is emitted after it is made, so it is set up before the panel can
    // close.
    QSignalSpy closed(&panel, &ObservationPanel::closed);
    auto *rep = child<QLineEdit>(panel, "Rep");

    ASSERT_TRUE(panel.showForCurrentClient());
    // The letter is refused and the digits stop at the sixth, so 7, 8 and 9 are dropped and 123456
    // is left. No manufacturer has that code, so leaving in the usual way would raise a notice.
    QTest::keyClicks(rep, QStringLiteral("12a3456789"));
    EXPECT_EQ(rep->text(), QStringLiteral("123456")) << "digits only, six at most";
    QTest::keyClick(rep, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(panel.CodRep, 0) << "leaving by Esc skips the checks";
    EXPECT_TRUE(child<QPlainTextEdit>(panel, "CliObs")->toPlainText().isEmpty());

    // The same panel is opened again after Esc, so closing has to leave it fit for reuse. The
    // cancel button emits closed just as Esc does, which makes the count 2.
    ASSERT_TRUE(panel.showForCurrentClient());
    child<QPushButton>(panel, "CanCliObs")->click();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed.count(), 2);
    QTest::qWait(20);
    EXPECT_TRUE(notices.notices.isEmpty());
}

TEST_F(PanelWidgetsTest, F2TakesTheManufacturerTheLookupLeaves)
{
    makeCurrent(10);
    ObservationPanel panel(*dm, &host);
    auto *rep = child<QLineEdit>(panel, "Rep");
    int lookups = 0;
    bool pick = true;
    // Takes the place of the lookup window and leaves its result as the row of QRep. The variables
    // are captured by reference, so setting pick to false later makes the same callback end
    // without a row.
    panel.openManufacturerLookup = [&] {
        ++lookups;
        dm->QRep.setSql(QStringLiteral("select * from REPRES"));
        dm->QRep.open();
        if (!pick)
            dm->QRep.close();
    };

    ASSERT_TRUE(panel.showForCurrentClient());
    QTest::keyClick(rep, Qt::Key_F2);
    EXPECT_EQ(rep->text(), QStringLiteral("5"));
    QTest::keyClick(rep, Qt::Key_Return);
    EXPECT_EQ(child<QLabel>(panel, "LR")->text(), QStringLiteral("CALÇADOS BEIRA RIO"));
    EXPECT_EQ(panel.CodRep, 5);

    // Without a pick the two ways in differ: F2 writes 0 into the field, while the button
    // announces the missing record, empties the field and returns the focus to it. Two F2 keys and
    // one click make the three lookups.
    pick = false;
    rep->setFocus();
    QTest::keyClick(rep, Qt::Key_F2);
    EXPECT_EQ(rep->text(), QStringLiteral("0")) << "F2 in the field writes 0 when nothing was picked";
    child<QPushButton>(panel, "SpeedButton10")->click();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Registro inexiste!")});
    settle();
    EXPECT_TRUE(rep->text().isEmpty());
    EXPECT_TRUE(rep->hasFocus());
    EXPECT_EQ(lookups, 3);
}

TEST_F(PanelWidgetsTest, DeleteNeedsACodeAndRemovesThePairOnly)
{
    ClientObservations observations(*dm);
    // Both clients have an observation for manufacturer 0, so a delete that went by the
    // manufacturer alone would also remove the one of client 11.
    observations.save(10, 0, {QStringLiteral("geral"), false, false});
    observations.save(11, 0, {QStringLiteral("de outro cliente"), false, false});
    makeCurrent(10);
    ObservationPanel panel(*dm, &host);
    auto *rep = child<QLineEdit>(panel, "Rep");
    auto *deletar = child<QPushButton>(panel, "DelCliObs");

    ASSERT_TRUE(panel.showForCurrentClient());
    // An empty field isn't taken as 0. The delete is refused, and the general observation is still
    // there afterwards.
    rep->clear();
    deletar->click();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("COLOQUE UM CÓDIGO VÁLIDO PARA A REPRESENTADA OU ZERO")});
    settle();
    EXPECT_TRUE(rep->hasFocus());
    EXPECT_TRUE(observationRow(10, 0));

    QTest::keyClicks(rep, QStringLiteral("0"));
    QTest::keyClick(rep, Qt::Key_Return);
    EXPECT_EQ(child<QPlainTextEdit>(panel, "CliObs")->toPlainText(), QStringLiteral("geral"));
    deletar->click();
    EXPECT_EQ(notices.notices.value(1), QStringLiteral("Registro Excluído"));
    EXPECT_TRUE(child<QPlainTextEdit>(panel, "CliObs")->toPlainText().isEmpty());
    EXPECT_FALSE(observationRow(10, 0));
    EXPECT_TRUE(observationRow(11, 0));
}

TEST_F(PanelWidgetsTest, PanelsWithoutACurrentClient)
{
    // Without a current client the panels differ: observations and group stay closed and raise a
    // notice, while contacts opens empty and reports through showError.
    dm->QCli.close();
    ObservationPanel observation(*dm, &host);
    EXPECT_FALSE(observation.showForCurrentClient());
    EXPECT_FALSE(observation.isVisible());
    EXPECT_EQ(notices.notices, QStringList{kNoClient});

    GroupPanel group(*dm, &host);
    EXPECT_FALSE(group.showGroupOfCurrentClient());
    EXPECT_EQ(notices.notices.value(1), QStringLiteral("NÃO HÁ GRUPO PARA ESTE CLIENTE"));

    // The contacts panel opens empty and the limit keeps its text.
    addContact(1, 1, 10, QStringLiteral("ANA"));
    ContactsPanel contacts(*dm, &host);
    QStringList errors;
    contacts.showError = [&](const QString &text) { errors << text; };
    // Set beforehand to show that the amount isn't replaced by a zero when there is no client to
    // read it for.
    child<QLineEdit>(contacts, "LimCre")->setText(QStringLiteral("R$ 9,00"));
    contacts.MostraContatosLimite();
    EXPECT_TRUE(contacts.isVisible());
    EXPECT_EQ(child<QTableView>(contacts, "DBGridItem")->model()->rowCount(), 0);
    EXPECT_EQ(errors, QStringList{kNoClient});
    EXPECT_EQ(child<QLineEdit>(contacts, "LimCre")->text(), QStringLiteral("R$ 9,00"));
}

TEST_F(PanelWidgetsTest, ContactsAndTheSavedLimitOfTheClient)
{
    // Only the first two match on both ASSOCIA and CODASS. The third shares the owner code and the
    // fourth the kind, so a filter missing either condition would show three rows.
    addContact(1, 1, 10, QStringLiteral("ANA COMPRAS"));
    addContact(2, 1, 10, QStringLiteral("BETO FINANCEIRO"));
    addContact(3, 0, 10, QStringLiteral("DE UM FABRICANTE")); // a manufacturer's contact
    addContact(4, 1, 11, QStringLiteral("DE OUTRO CLIENTE"));
    CreditLimit(*dm).save(10, 1234.56);
    makeCurrent(10);

    ContactsPanel panel(*dm, &host);
    QSignalSpy closed(&panel, &ContactsPanel::closed);
    QStringList errors;
    panel.showError = [&](const QString &text) { errors << text; };
    auto *grid = child<QTableView>(panel, "DBGridItem");
    auto *limCre = child<QLineEdit>(panel, "LimCre");

    panel.MostraContatosLimite();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(grid->hasFocus());
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), QStringLiteral("BETO FINANCEIRO"));
    EXPECT_EQ(limCre->text(), QStringLiteral("R$ 1.234,56"));

    // Saves the text just as the panel showed it, with "R$ " and grouping point, and the stored
    // amount has to stay 1234.56.
    child<QPushButton>(panel, "GravaItem")->click();
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Limite gravado com sucesso!!!")});
    EXPECT_DOUBLE_EQ(limitRow(1, 10)->value(QStringLiteral("LIMITECREDITO")).toDouble(), 1234.56);
    EXPECT_TRUE(errors.isEmpty());

    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(PanelWidgetsTest, TypedLimitIsFormattedOnLeavingAndSaved)
{
    makeCurrent(11);
    ContactsPanel panel(*dm, &host);
    QStringList errors;
    panel.showError = [&](const QString &text) { errors << text; };
    auto *limCre = child<QLineEdit>(panel, "LimCre");
    auto *grava = child<QPushButton>(panel, "GravaItem");

    panel.MostraContatosLimite();
    EXPECT_EQ(limCre->text(), QStringLiteral("R$ 0,00")) << "no row of manufacturer 1";

    limCre->setFocus();
    EXPECT_EQ(limCre->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x8C));
    // Selecting first makes the typed keys replace the "R$ 0,00" shown on opening; otherwise they
    // would be added to it.
    limCre->selectAll();
    QTest::keyClicks(limCre, QStringLiteral("1a234,56"));
    EXPECT_EQ(limCre->text(), QStringLiteral("1234,56")) << "digits and the comma only";
    QTest::keyClick(limCre, Qt::Key_Return);
    EXPECT_FALSE(limCre->hasFocus());
    EXPECT_EQ(limCre->palette().color(QPalette::Base), QColor(0xF3, 0xF3, 0xF3));
    EXPECT_EQ(limCre->text(), QStringLiteral("1.234,56"));
    grava->click();
    std::optional<QVariantMap> stored = limitRow(1, 11);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->value(QStringLiteral("LIMITECREDITO")).toDouble(), 1234.56);
    EXPECT_EQ(stored->value(QStringLiteral("CLIENTE")).toString(), QStringLiteral("11"));
    settle();

    // A text that is no number is refused on leaving and on saving; nothing is written.
    limCre->setFocus();
    limCre->selectAll();
    QTest::keyClicks(limCre, QStringLiteral("1,2,3"));
    QTest::keyClick(limCre, Qt::Key_Return);
    // The refusal on leaving may be reported after the key press has returned, so it is waited for
    // before the save adds the second error.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 2000));
    EXPECT_EQ(limCre->text(), QStringLiteral("1,2,3"));
    grava->click();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0), notAnAmountMessage(QStringLiteral("1,2,3")));
    EXPECT_EQ(errors.at(1), errors.at(0));
    // Still the amount of the earlier save, and the success notice is still the only one, so the
    // refused text reached neither the table nor the user as saved.
    EXPECT_DOUBLE_EQ(limitRow(1, 11)->value(QStringLiteral("LIMITECREDITO")).toDouble(), 1234.56);
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("Limite gravado com sucesso!!!")});

    // Emptied and left, the field reads 0.
    limCre->setFocus();
    limCre->clear();
    // Tab leaves the field as Enter does. The empty text becomes 0,00, without the "R$ " that is
    // shown on opening.
    QTest::keyClick(limCre, Qt::Key_Tab);
    EXPECT_EQ(limCre->text(), QStringLiteral("0,00"));
}

TEST_F(PanelWidgetsTest, GroupPanelShowsTheGroupOfTheCurrentClient)
{
    GroupPanel panel(*dm, &host);
    QSignalSpy closed(&panel, &GroupPanel::closed);
    auto *grid = child<QTableView>(panel, "DBGrid1");
    auto *heading = child<QLabel>(panel, "Label29");

    makeCurrent(20);
    EXPECT_FALSE(panel.showGroupOfCurrentClient()) << "a client without a group code";
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(notices.notices, QStringList{QStringLiteral("NÃO HÁ GRUPO PARA ESTE CLIENTE")});
    settle();

    // The current client is itself blocked, which doesn't keep its group from being shown.
    makeCurrent(11);
    ASSERT_TRUE(panel.showGroupOfCurrentClient());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(heading->text(), QStringLiteral("GRUPO: ATACADO"));
    EXPECT_EQ(grid->model()->rowCount(), 4) << "every situation";
    EXPECT_EQ(grid->columnWidth(0), 52);
    EXPECT_EQ(grid->columnWidth(1), 331);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closed.count(), 1);

    // Group 0 counts as a group code here, so the panel opens with an empty name in the heading,
    // although the status footer shows SEM GRUPO for the same client. No notice is added to the
    // one for client 20.
    makeCurrent(30);
    ASSERT_TRUE(panel.showGroupOfCurrentClient());
    EXPECT_EQ(heading->text(), QStringLiteral("GRUPO: "));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), QStringLiteral("30"));
    EXPECT_EQ(notices.notices.size(), 1);
}

TEST_F(PanelWidgetsTest, PanelsStandOverTheClientPanel)
{
    // Declared before the panels, so it is destroyed after them and the anchor outlives both.
    QWidget tela1(&host);
    tela1.setGeometry(40, 60, 900, 500);
    tela1.show();
    makeCurrent(10);

    ContactsPanel contacts(*dm, &host);
    contacts.showError = [](const QString &) {};
    contacts.setAnchor(&tela1);
    contacts.MostraContatosLimite();
    // Ten pixels below the anchor's top edge and level with its left side: (40, 60) gives (40,
    // 70). The group panel is also moved 50 to the right, to (90, 70).
    EXPECT_EQ(contacts.pos(), QPoint(40, 70));

    GroupPanel group(*dm, &host);
    group.setAnchor(&tela1);
    // Opens the panel by group code directly, without going through the group of the current
    // client.
    ASSERT_TRUE(group.MostraGrupoCliente(QStringLiteral("4")));
    EXPECT_EQ(group.pos(), QPoint(90, 70));
}
