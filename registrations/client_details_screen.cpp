/*
 * Runs a screen of five tabs that edit the detail records of one client: three grids with entry
 * fields, and two single records shown straight in fields. setClient fixes the client code and
 * CarregaDetalhes fills the tabs from it; the save and delete handlers do nothing while that code
 * is 0. A loaded field also carries the value it was read from, so a save can write that value
 * back where the user left the field alone; clearing a field therefore goes together with
 * forgetStoredValue. The seq of a list, CodCom and CodNotFis tell a save whether it adds or
 * alters. Where a handler meets a DbError it shows a message.
 */
#include "registrations/client_details_screen.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "platform/error_dialog.h"
#include "registrations/brazilian_amount.h"
#include "registrations/client_tax_numbers.h"
#include "registrations/date_field_calendar.h"
#include "registrations/field_keys.h"
#include "registrations/radio_choice.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/kept_value.h"
#include "ui/template/message_window.h"
#include "ui/template/period_calendar.h"
#include "ui/template/window_catalog.h"

#include "ui_client_screen3_008.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <tuple>

namespace repquib {

namespace {

using L = ClientDetails::Lista;
using F = ClientDetails::Ficha;

// Both parses and prints dates, so a date shown by this screen reads back as the same date.
const QString kDetailDateFormat = QStringLiteral("dd/MM/yyyy");

QueryModel::Column column(const char *field)
{
    return {QLatin1String(field), QLatin1String(field), {}, {}, Qt::AlignLeft | Qt::AlignVCenter};
}

// Goes by the exact object name, case included. Renaming one of these widgets in the form would
// silently drop its amount handling in installKeys and campoDeixado.
bool isAmount(const QString &name)
{
    static const QStringList amounts{QStringLiteral("CapitalInicial"), QStringLiteral("CapitalGiro"),
                                     QStringLiteral("EstoqueAtual"), QStringLiteral("Credito"),
                                     QStringLiteral("PerCap")};
    return amounts.contains(name);
}

// A null, or a value that does not convert to a number, shows as "0". A text value converts only
// with a decimal point: "1234.5" is read, while "1.234,50" fails and gives "0".
QString amountText(const QVariant &value)
{
    bool ok = false;
    const double amount = value.toDouble(&ok);
    return value.isNull() || !ok ? QStringLiteral("0") : formatBrazilianAmount(amount);
}

// A stored text as its field shows it: nothing for a null or the empty mark.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : shownText(value.toString());
}

} // namespace

// QLineEdit::text() drops the unfilled places of a mask, which would shift or shorten the value;
// displayText() keeps them. With the mask "000-000;_" and 12 typed, the display "12_-___" becomes
// "12 -   ", still seven characters. Fields without a mask return their plain text.
QString maskedText(const QLineEdit *field)
{
    if (field->inputMask().isEmpty())
        return field->text();
    QString text = field->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

ClientDetailsScreen::ClientDetailsScreen(TDMTab &dm, ::Ui::ClientScreen3 &ui, QWidget *screen, QChar *key2)
    : QObject(screen), m_dm(dm), m_ui(ui), m_screen(screen), m_details(dm)
{
    // Builds the model and grid of one list and wires its buttons. The grid reads the same query
    // that escolheLinha and eliminaLinha later position by row number.
    auto addLista = [this](L kind, QTableView *grid, std::vector<QueryModel::Column> columns,
                           std::vector<std::pair<QLineEdit *, QString>> fields, QPushButton *save,
                           QPushButton *cancel, QPushButton *remove) {
        auto *model = new QueryModel(m_details.query(kind), std::move(columns), this);
        grid->setModel(model);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        m_listas.push_back({kind, grid, model, std::move(fields), save, cancel, remove});
        // The handlers capture the kind and not a reference to the entry: a later push_back may
        // move the entries of m_listas in memory.
        connect(grid, &QTableView::clicked, this, [this, kind] { escolheLinha(kind); });
        connect(save, &QPushButton::clicked, this, [this, kind] { gravaLinha(kind); });
        connect(cancel, &QPushButton::clicked, this, [this, kind] { cancelaAlteracao(kind); });
        connect(remove, &QPushButton::clicked, this, [this, kind] { eliminaLinha(kind); });
    };
    auto t = [](const char *text) { return QLatin1String(text); };
    // lista() uses the numeric value of the kind as an index, so these three calls must follow the
    // order of the enum values. The first field of each list is the one that gets the focus after
    // a row is picked, saved, cancelled or deleted.
    addLista(L::Bancos, m_ui.DBGCliBan, {column("BANCO"), column("AGENCIA"), column("CONTA"), column("TELEFONE")},
             {{m_ui.Banco, t("BANCO")}, {m_ui.Agencia, t("AGENCIA")}, {m_ui.Conta, t("CONTA")},
              {m_ui.TelefoneBan, t("TELEFONE")}},
             m_ui.GraBan, m_ui.CanAlt, m_ui.SpeedButton12);
    addLista(L::RefCom, m_ui.DBGrid6,
             {column("NOME"), column("ENDERECO"), column("TELEFONE"), column("CIDADE"), column("BAIRRO"), column("UF"),
              column("CEP")},
             {{m_ui.NomeRefCom, t("NOME")}, {m_ui.EnderecoRefCom, t("ENDERECO")}, {m_ui.BairroRefCom, t("BAIRRO")},
              {m_ui.CidadeRefCom, t("CIDADE")}, {m_ui.UfRefCom, t("UF")}, {m_ui.CepRefCom, t("CEP")},
              {m_ui.TelefoneRefCom, t("TELEFONE")}},
             m_ui.BitBtn6, m_ui.CanAltRefCom, m_ui.DelRefCom);
    // TELEFONE and CELULAR have entry fields but no grid column. escolheLinha reads them from the
    // query row, so the query of this list has to deliver them as well.
    addLista(L::Socios, m_ui.DBGrid4,
             {column("ACIONISTA"), column("CNPF"), column("RG"), column("DATNASC"), column("CARGO"), column("PERCAP")},
             {{m_ui.Acionista, t("ACIONISTA")}, {m_ui.Cnpf, t("CNPF")}, {m_ui.Rg, t("RG")},
              {m_ui.DatNasc, t("DATNASC")}, {m_ui.Cargo, t("CARGO")}, {m_ui.TelefoneSoc, t("TELEFONE")},
              {m_ui.Celular, t("CELULAR")}, {m_ui.PerCap, t("PERCAP")}},
             m_ui.BitBtn1, m_ui.CanAltSoc, m_ui.DelSoc);

    // GavaCom and DelCom save and delete the complement record, BitBtn2 and SpeedButton1 do the
    // same for the invoice settings, and SpeedButton9 fills in the city of a commercial reference.
    connect(m_ui.GavaCom, &QPushButton::clicked, this, &ClientDetailsScreen::GavaComClick);
    connect(m_ui.DelCom, &QPushButton::clicked, this, &ClientDetailsScreen::DelComClick);
    connect(m_ui.BitBtn2, &QPushButton::clicked, this, &ClientDetailsScreen::BitBtn2Click);
    connect(m_ui.SpeedButton1, &QPushButton::clicked, this, &ClientDetailsScreen::SpeedButton1Click);
    connect(m_ui.SpeedButton9, &QPushButton::clicked, this, &ClientDetailsScreen::SpeedButton9Click);

    // Each text field is as wide as its column.
    const std::tuple<QLineEdit *, const char *, const char *> widths[] = {
        {m_ui.Banco, "CLIBAN", "BANCO"},          {m_ui.Agencia, "CLIBAN", "AGENCIA"},
        {m_ui.Conta, "CLIBAN", "CONTA"},          {m_ui.TelefoneBan, "CLIBAN", "TELEFONE"},
        {m_ui.NomeRefCom, "CLIREFCOM", "NOME"},   {m_ui.EnderecoRefCom, "CLIREFCOM", "ENDERECO"},
        {m_ui.BairroRefCom, "CLIREFCOM", "BAIRRO"}, {m_ui.CidadeRefCom, "CLIREFCOM", "CIDADE"},
        {m_ui.UfRefCom, "CLIREFCOM", "UF"},       {m_ui.TelefoneRefCom, "CLIREFCOM", "TELEFONE"},
        {m_ui.Acionista, "CLISOC", "ACIONISTA"},  {m_ui.Rg, "CLISOC", "RG"},
        {m_ui.Cargo, "CLISOC", "CARGO"},          {m_ui.TelefoneSoc, "CLISOC", "TELEFONE"},
        {m_ui.Celular, "CLISOC", "CELULAR"},      {m_ui.JunCom, "CLICOMFIC", "JUNCOM"},
        {m_ui.RamAti, "CLICOMFIC", "RAMATI"},     {m_ui.ObsCom, "CLICOMFIC", "OBSERVACAO"},
        {m_ui.EmaNotFisEle, "CLINOTFISELE", "EMAIL"},
    };
    // CepRefCom, Cnpf, DatNasc, DatFun and the amount fields are not in the table and get no limit
    // here.
    for (const auto &[field, table, column] : widths)
        limitToColumn(field, QLatin1String(table), QLatin1String(column));

    // The lambda reads m_nascimento, which is set only once the calendar object has been
    // constructed, so the position may be asked for only after that.
    m_nascimento = new DateFieldCalendar(m_ui.DatNasc, m_ui.BotDatNas, m_screen, [this] {
        const QPoint at = m_ui.DatNasc->mapTo(m_screen, QPoint(10, 0));
        // Pulls the calendar back when it would stick out on the right or at the bottom. On a
        // screen 800 wide with a calendar 250 wide, a wanted x of 710 becomes 550; with heights
        // 600 and 200, a wanted y of 500 becomes 400.
        return QPoint(std::min(at.x(), std::max(0, m_screen->width() - m_nascimento->calendar()->width())),
                      std::max(0, std::min(at.y(), m_screen->height() - m_nascimento->calendar()->height())));
    });
    m_nascimento->calendar()->setObjectName(QStringLiteral("Cal2"));
    installKeys(key2);
    // Has to come last: it clears and reloads the lists built above. The tabs stay disabled until
    // a client is set.
    setClient(0);
}

ClientDetailsScreen::~ClientDetailsScreen() = default;

// Gives each entry field its key handling and, for plain text, its letter case. The fields are
// walked in entry order, so Esc can lead to the one before.
void ClientDetailsScreen::installKeys(QChar *key2)
{
    // The position of a chain is its page index in PageControl3, and primeiroCampo names the same
    // first fields. Moving a tab or its first field means changing both places.
    const std::vector<std::vector<QLineEdit *>> chains{
        {m_ui.Banco, m_ui.Agencia, m_ui.Conta, m_ui.TelefoneBan},
        {m_ui.NomeRefCom, m_ui.EnderecoRefCom, m_ui.BairroRefCom, m_ui.CidadeRefCom, m_ui.UfRefCom, m_ui.CepRefCom,
         m_ui.TelefoneRefCom},
        {m_ui.Acionista, m_ui.Cnpf, m_ui.Rg, m_ui.DatNasc, m_ui.Cargo, m_ui.TelefoneSoc, m_ui.Celular, m_ui.PerCap},
        {m_ui.CapitalInicial, m_ui.JunCom, m_ui.CapitalGiro, m_ui.RamAti, m_ui.EstoqueAtual, m_ui.DatFun,
         m_ui.Credito, m_ui.ObsCom},
        {m_ui.EmaNotFisEle},
    };
    for (size_t tab = 0; tab < chains.size(); ++tab) {
        const auto &chain = chains[tab];
        for (size_t i = 0; i < chain.size(); ++i) {
            QLineEdit *field = chain[i];
            FieldKeySettings settings;
            settings.kind = isAmount(field->objectName()) ? TeclasCampo::SoValores : TeclasCampo::EscVoltaEnterAvanca;
            settings.key2 = key2;
            // Esc goes to the previous field of the chain. For a first field it depends on the
            // tab: page 0 calls voltaTela2, pages 1 to 3 go to the first field of the page before,
            // and the field on page 4 gets no Esc action.
            if (i > 0) {
                QWidget *target = chain[i - 1];
                settings.esc = [target] { target->setFocus(Qt::BacktabFocusReason); };
            } else if (tab == 0) {
                // voltaTela2 is looked up when the key is pressed, so the owner may set it after
                // construction or leave it empty.
                settings.esc = [this] {
                    if (voltaTela2)
                        voltaTela2();
                };
            } else if (tab < 4) {
                // The first field of a tab goes back to the tab before it.
                QLineEdit *target = chains[tab - 1].front();
                // The page is switched first because a field on a hidden page cannot take the
                // focus at once. From Acionista (tab 2) this opens page 1 and goes to NomeRefCom.
                settings.esc = [this, target, tab] {
                    m_ui.PageControl3->setCurrentIndex(static_cast<int>(tab) - 1);
                    target->setFocus(Qt::BacktabFocusReason);
                };
            }
            installFieldKeys(field, settings);
            // Masked fields and amounts leave the loop pass here and keep their text as typed; the
            // rest have their letters folded below.
            if (!field->inputMask().isEmpty() || isAmount(field->objectName()))
                continue;
            const bool lower = field == m_ui.EmaNotFisEle;
            // textEdited is emitted for the user's edits and not for setText, so the handler does
            // not call itself again, and texts loaded from the database keep their stored case.
            connect(field, &QLineEdit::textEdited, field, [field, lower](const QString &text) {
                const QString wanted = lower ? text.toLower() : text.toUpper();
                if (wanted != text) {
                    // setText moves the cursor to the end; without restoring it, typing in the
                    // middle of a word would jump to the end after each changed letter.
                    const int cursor = field->cursorPosition();
                    field->setText(wanted);
                    field->setCursorPosition(cursor);
                }
            });
        }
    }
}

// Relies on the order in which the constructor added the lists. at() throws std::out_of_range for
// a kind that has no entry.
ClientDetailsScreen::Lista &ClientDetailsScreen::lista(L list)
{
    return m_listas.at(static_cast<size_t>(list));
}

const ClientDetailsScreen::Lista &ClientDetailsScreen::lista(L list) const
{
    return m_listas.at(static_cast<size_t>(list));
}

int ClientDetailsScreen::seq(L list) const
{
    return lista(list).seq;
}

QWidget *ClientDetailsScreen::primeiroCampo() const
{
    // The default branch serves page 0 and also index -1, when no page is current.
    switch (m_ui.PageControl3->currentIndex()) {
    case 1: return m_ui.NomeRefCom;
    case 2: return m_ui.Acionista;
    case 3: return m_ui.CapitalInicial;
    case 4: return m_ui.EmaNotFisEle;
    default: return m_ui.Banco;
    }
}

// The code is stored before loading because the load methods read m_client. Setting the same code
// again still reloads, which discards unsaved text.
void ClientDetailsScreen::setClient(int code)
{
    m_client = code;
    m_ui.PageControl3->setEnabled(code != 0);
    CarregaDetalhes();
}

// Clears the entry fields before any query runs, so a failed load does not leave the former
// client's texts in them.
void ClientDetailsScreen::CarregaDetalhes()
{
    for (Lista &l : m_listas) {
        limpaLista(l);
        mostraAlteracao(l, false);
    }
    limpaComplemento();
    chooseItem(m_ui.SitNotFisEle, -1);
    m_ui.EmaNotFisEle->clear();
    forgetStoredValue(m_ui.SitNotFisEle);
    forgetStoredValue(m_ui.EmaNotFisEle);
    // Zero means no record is known yet. The two load methods below set these marks when they find
    // a row, and a later save alters instead of adding only then.
    CodCom = 0;
    CodNotFis = 0;
    try {
        // One try covers all the loads: the first DbError skips those that remain, and a single
        // message is shown.
        for (Lista &l : m_listas)
            recarregaLista(l);
        carregaComplemento();
        carregaNotaFiscal();
    } catch (const DbError &error) {
        showErrorDialog(error.what());
    }
}

void ClientDetailsScreen::recarregaLista(Lista &l)
{
    // Without a client the grid shows no rows of anybody.
    m_details.openList(l.kind, m_client);
    // The model is reloaded only after openList, because it shows the rows of the query that was
    // just opened.
    l.model->reload();
    l.grid->resizeColumnsToContents();
    // Row numbers may have changed with the reload, so no row counts as picked any more and the
    // next save adds one.
    l.seq = 0;
}

// Text and remembered value are dropped together, so a cleared field does not still carry the
// value of the row it showed.
void ClientDetailsScreen::limpaLista(Lista &l)
{
    for (auto &[field, column] : l.fields) {
        field->clear();
        forgetStoredValue(field);
    }
}

// Each list has its own cancel button, but Status is one widget shared by the three lists: the
// last call decides whether it is visible.
void ClientDetailsScreen::mostraAlteracao(Lista &l, bool shown)
{
    l.cancel->setVisible(shown);
    m_ui.Status->setVisible(shown);
}

// Copies the clicked row into the entry fields and opens it for alteration. The grid row number is
// used as the position in the query, so the model must show the rows in query order.
void ClientDetailsScreen::escolheLinha(L list)
{
    Lista &l = lista(list);
    SharedQuery &q = m_details.query(list);
    const int row = l.grid->currentIndex().row();
    if (m_client == 0 || row < 0 || !q.moveTo(row))
        return;
    // From here on a save alters this row. Since 0 stands for a new row, a stored SEQ has to
    // differ from 0.
    l.seq = q.asInteger(QStringLiteral("SEQ"));
    for (auto &[field, column] : l.fields) {
        const QVariant value = q.value(column);
        if (column == QLatin1String("PERCAP")) {
            field->setText(amountText(value));
        } else if (column == QLatin1String("DATNASC")) {
            // This column is read as text and parsed, unlike DATFUN, which is taken as a date.
            // "05/03/1980" is shown unchanged; an empty text or "31/02/1980" shows as
            // "00/00/0000".
            const QDate date = QDate::fromString(value.toString(), kDetailDateFormat);
            field->setText(date.isValid() ? date.toString(kDetailDateFormat) : QStringLiteral("00/00/0000"));
        } else {
            field->setText(textOf(value));
        }
        keepStoredValue(field, value); // left as shown, it stores what the row holds
    }
    l.fields.front().first->setFocus(Qt::OtherFocusReason);
    mostraAlteracao(l, true);
}

// Collects the fields by column, fills the gaps, saves, and then reloads. The reload covers all
// five tabs, so unsaved text in the other tabs is replaced too.
void ClientDetailsScreen::gravaLinha(L list)
{
    Lista &l = lista(list);
    if (m_client == 0)
        return;
    QVariantMap values;
    for (auto &[field, column] : l.fields)
        values.insert(column, maskedText(field));
    // Runs before the amount is parsed and before the kept values go in, so a fill-in never
    // replaces a value that was read from the row.
    fillEmptyDetail(list, values);
    if (values.contains(QStringLiteral("PERCAP")))
        values.insert(QStringLiteral("PERCAP"),
                      parseBrazilianAmount(values.value(QStringLiteral("PERCAP")).toString()).value_or(0.0));
    // Kept values go in last and win over both typed text and fill-ins. A null PERCAP is shown as
    // "0"; left alone, it goes back as null and not as 0.0. A new row has no stored values to
    // keep.
    if (l.seq != 0) {
        for (auto &[field, column] : l.fields) {
            if (const std::optional<QVariant> kept = keptValue(field))
                values.insert(column, *kept);
        }
    }
    try {
        // A result of 0 is reported as a row that is gone. The method still goes on to the reload,
        // so the grid then shows the current rows.
        if (m_details.saveRow(list, m_client, l.seq, values) == 0)
            MostraMensagem(QStringLiteral("Registro não encontrado: foi excluído por outro computador."));
    } catch (const DbError &error) {
        if (list == L::Bancos && l.seq == 0)
            MostraMensagem(QStringLiteral("AO INSIRIR CÓDIGO: %1 - HOUVE ERRO").arg(m_client));
        else
            showErrorDialog(error.what());
        // Leaves before the reload, so the typed fields and seq stay and the user can correct the
        // entry and save again.
        return;
    }
    // Only the registers are shown again: what is typed on the other screens stays.
    CarregaDetalhes();
    l.fields.front().first->setFocus(Qt::OtherFocusReason);
}

// The reload sets seq back to 0, so the row that was open is not altered by the next save. The
// fields are emptied even when the reload fails.
void ClientDetailsScreen::cancelaAlteracao(L list)
{
    Lista &l = lista(list);
    try {
        recarregaLista(l);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
    }
    limpaLista(l);
    mostraAlteracao(l, false);
    l.fields.front().first->setFocus(Qt::OtherFocusReason);
}

void ClientDetailsScreen::eliminaLinha(L list)
{
    Lista &l = lista(list);
    SharedQuery &q = m_details.query(list);
    // Without a current cell in the grid, the query's own position chooses the row; moveTo then
    // confirms that it exists.
    const int row = l.grid->currentIndex().isValid() ? l.grid->currentIndex().row() : q.recNo();
    if (m_client == 0 || row < 0 || !q.moveTo(row))
        return;
    try {
        // SEQ comes from the row just positioned and not from l.seq, so a row can be deleted
        // without being open in the fields.
        m_details.removeRow(list, m_client, q.asInteger(QStringLiteral("SEQ")));
        recarregaLista(l);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    // With seq at 0, texts left over from the deleted row would be added as a new row by the next
    // save.
    limpaLista(l);
    l.fields.front().first->setFocus(Qt::OtherFocusReason);
    MostraMensagem(QStringLiteral("Registro Excluído!"));
}

// These are the fields of complementAmounts and complementTexts plus DatFun. A new field has to be
// added here too, or it would keep the former client's text.
void ClientDetailsScreen::limpaComplemento()
{
    for (QLineEdit *field : {m_ui.CapitalInicial, m_ui.JunCom, m_ui.CapitalGiro, m_ui.RamAti, m_ui.EstoqueAtual,
                             m_ui.DatFun, m_ui.Credito, m_ui.ObsCom}) {
        field->clear();
        forgetStoredValue(field);
    }
}

void ClientDetailsScreen::carregaComplemento()
{
    const std::optional<QVariantMap> row = m_details.openRecord(F::Complemento, m_client);
    if (!row || m_client == 0)
        return;
    // A row exists, so GavaComClick will alter it. For a client without a row CodCom stays 0 and
    // the first save adds one.
    CodCom = m_client;
    // Left as shown, each field stores what the row holds.
    auto show = [&row](QLineEdit *field, const QString &text, const char *column) {
        field->setText(text);
        keepStoredValue(field, row->value(QLatin1String(column)));
    };
    for (const auto &[field, column] : complementAmounts())
        show(field, amountText(row->value(QLatin1String(column))), column);
    for (const auto &[field, column] : complementTexts())
        show(field, textOf(row->value(QLatin1String(column))), column);
    const QDate founded = row->value(QStringLiteral("DATFUN")).toDate();
    show(m_ui.DatFun, founded.isValid() ? founded.toString(kDetailDateFormat) : QStringLiteral("00/00/0000"), "DATFUN");
}

// Loading and saving both walk this list, so an amount added here is covered in both directions.
// complementTexts serves the text columns in the same way.
std::vector<std::pair<QLineEdit *, const char *>> ClientDetailsScreen::complementAmounts() const
{
    return {{m_ui.CapitalInicial, "CAPITALINICIAL"},
            {m_ui.CapitalGiro, "CAPITALGIRO"},
            {m_ui.EstoqueAtual, "ESTOQUEATUAL"},
            {m_ui.Credito, "CREDITO"}};
}

std::vector<std::pair<QLineEdit *, const char *>> ClientDetailsScreen::complementTexts() const
{
    return {{m_ui.JunCom, "JUNCOM"}, {m_ui.RamAti, "RAMATI"}, {m_ui.ObsCom, "OBSERVACAO"}};
}

void ClientDetailsScreen::carregaNotaFiscal()
{
    const std::optional<QVariantMap> row = m_details.openRecord(F::NotaFiscal, m_client);
    if (!row || m_client == 0)
        return;
    CodNotFis = m_client;
    const QVariant regime = row->value(QStringLiteral("SITNOT"));
    // A record with a null SITNOT shows item 0, while no record at all leaves the choice at -1.
    // The null itself is remembered, so an untouched choice is not saved as 0.
    chooseItem(m_ui.SitNotFisEle, regime.isNull() ? 0 : regime.toInt());
    keepStoredValue(m_ui.SitNotFisEle, regime);
    m_ui.EmaNotFisEle->setText(textOf(row->value(QStringLiteral("EMAIL"))));
    keepStoredValue(m_ui.EmaNotFisEle, row->value(QStringLiteral("EMAIL")));
}

// Each value passes through storedValueOf, which prefers what was read. An amount that was changed
// to something unreadable is stored as 0.0.
QVariantMap ClientDetailsScreen::valoresComplemento() const
{
    // A field left as the record showed it stores what was read.
    QVariantMap values;
    for (const auto &[field, name] : complementAmounts())
        values.insert(QLatin1String(name), storedValueOf(field, parseBrazilianAmount(field->text()).value_or(0.0)));
    for (const auto &[field, name] : complementTexts())
        values.insert(QLatin1String(name), storedValueOf(field, storedText(field->text())));
    // "00/00/0000" and an empty mask parse to an invalid date, which stands for no date.
    // GavaComClick must turn down other bad texts first, or they would be stored as no date too.
    values.insert(QStringLiteral("DATFUN"),
                  storedValueOf(m_ui.DatFun, QDate::fromString(m_ui.DatFun->text(), kDetailDateFormat)));
    return values;
}

void ClientDetailsScreen::GavaComClick()
{
    if (m_client == 0)
        return;
    // No foundation date is shown as "00/00/0000" and stored as none.
    const QString founded = m_ui.DatFun->text();
    // "//" is the text of the masked field with nothing typed: the blanks are dropped and the
    // separators stay. A full but impossible date such as "31/02/2020" is refused.
    if (founded != QLatin1String("//") && founded != QLatin1String("00/00/0000")
        && !QDate::fromString(founded, kDetailDateFormat).isValid()) {
        MostraMensagem(QStringLiteral("Data Inválida!"));
        m_ui.DatFun->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // CodCom tells whether a record was found at loading. AlreadyIncluded is only reported;
        // the reload below still runs and shows what is stored.
        const auto outcome = m_details.saveRecord(F::Complemento, m_client, CodCom != 0, valoresComplemento());
        if (outcome == ClientDetails::RecordSave::AlreadyIncluded)
            MostraMensagem(QStringLiteral("Registro já incluso!"));
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    CarregaDetalhes();
    m_ui.CapitalInicial->setFocus(Qt::OtherFocusReason);
}

void ClientDetailsScreen::DelComClick()
{
    if (m_client == 0)
        return;
    try {
        m_details.removeRecord(F::Complemento, m_client);
        // Opens the record again after the removal. The returned row is not needed, since the
        // fields are cleared below.
        m_details.openRecord(F::Complemento, m_client);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    // Makes the next save add a record. A failure returns earlier and leaves both the mark and the
    // fields as they were.
    CodCom = 0;
    limpaComplemento();
    m_ui.CapitalInicial->setFocus(Qt::OtherFocusReason);
    MostraMensagem(QStringLiteral("Registro Excluído!"));
}

void ClientDetailsScreen::BitBtn2Click()
{
    if (m_client == 0)
        return;
    // Values left as loaded are written back as read, so an empty email that was null in the
    // record stays null.
    const QVariantMap values{
        {QStringLiteral("SITNOT"), storedValueOf(m_ui.SitNotFisEle, chosenItem(m_ui.SitNotFisEle))},
        {QStringLiteral("EMAIL"), storedValueOf(m_ui.EmaNotFisEle, storedText(m_ui.EmaNotFisEle->text()))}};
    try {
        if (m_details.saveRecord(F::NotaFiscal, m_client, CodNotFis != 0, values)
            == ClientDetails::RecordSave::AlreadyIncluded)
            MostraMensagem(QStringLiteral("Registro já incluso!"));
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    CarregaDetalhes();
    m_ui.EmaNotFisEle->setFocus(Qt::OtherFocusReason);
}

// Works like DelComClick for the invoice settings: after the removal the choice, the email, their
// remembered values and CodNotFis are all reset, so the next save adds a record.
void ClientDetailsScreen::SpeedButton1Click()
{
    if (m_client == 0)
        return;
    try {
        m_details.removeRecord(F::NotaFiscal, m_client);
        m_details.openRecord(F::NotaFiscal, m_client);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        return;
    }
    m_ui.EmaNotFisEle->setFocus(Qt::OtherFocusReason);
    chooseItem(m_ui.SitNotFisEle, -1);
    m_ui.EmaNotFisEle->clear();
    forgetStoredValue(m_ui.SitNotFisEle);
    forgetStoredValue(m_ui.EmaNotFisEle);
    CodNotFis = 0;
    MostraMensagem(QStringLiteral("Registro Excluído!"));
}

void ClientDetailsScreen::SpeedButton9Click()
{
    openWindow(19);
    // Takes the row QCid stands on once openWindow has returned. With no current row the two
    // fields keep their text. Being set by code, the texts are not folded to upper case.
    SharedQuery &q = m_dm.QCid;
    if (!q.hasCurrentRow())
        return;
    m_ui.CidadeRefCom->setText(q.asString(QStringLiteral("Nome")));
    m_ui.UfRefCom->setText(q.asString(QStringLiteral("Estado")));
}

void ClientDetailsScreen::campoEntrado(QWidget *field)
{
    if (field == m_ui.DatNasc)
        m_nascimento->fieldEntered();
}

// Returns false only for a partner's tax number that fails the check; widgets that are not line
// edits pass at once.
bool ClientDetailsScreen::campoDeixado(QWidget *field)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        return true;
    if (isAmount(edit->objectName())) {
        // An amount left as the record showed it keeps what the record holds, none included.
        if (!keptValue(edit))
            edit->setText(reformatBrazilianAmount(edit->text()));
        return true;
    }
    // With the tabs disabled no client is loaded, and the check is skipped so it cannot hold the
    // focus. maskedText hands over a half-typed number with its blanks in place.
    if (edit == m_ui.Cnpf && m_ui.PageControl3->isEnabled() && ValidaCpfCliente(maskedText(edit)) != CpfCheck::Valid) {
        MostraMensagem(QStringLiteral("CNPF inválido!"));
        return false;
    }
    return true;
}

} // namespace repquib
