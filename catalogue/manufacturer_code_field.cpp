/*
 * Checks the manufacturer code typed in a box, for windows that differ in detail. Those
 * differences are data: buildVariantes makes one VarianteRepresentada per window number, and
 * BuscaRepresentada follows the one it is given. Enter reopens the shared QRep query, the button
 * and F2 fetch a code from the lookup window, and Exit accepts or refuses the text. The owner
 * learns the outcome through callbacks such as atualiza, aposAchar and focoZero, which it may set
 * after construction or leave unset.
 */
#include "catalogue/manufacturer_code_field.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"
#include "registrations/field_keys.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace repquib {

namespace {

using Apos = VarianteRepresentada::AposEscolha;

// falhaBotao and falhaF2 are the texts put in the box when no code can be read after the lookup,
// by button or by F2. Those may be Latin-1, but inexiste is read as UTF-8 because a message can
// carry accents.
VarianteRepresentada variante(int janela, const char *caixa, Apos apos, const char *falhaBotao, const char *falhaF2,
                              bool focaNaFalha, const char *inexiste = "Registro Inexiste")
{
    VarianteRepresentada v;
    v.janela = janela;
    v.caixa = QString::fromLatin1(caixa);
    v.aposEscolha = apos;
    v.falhaBotao = QString::fromLatin1(falhaBotao);
    v.falhaF2 = QString::fromLatin1(falhaF2);
    v.focaNaFalha = focaNaFalha;
    v.inexiste = QString::fromUtf8(inexiste);
    return v;
}

std::vector<VarianteRepresentada> buildVariantes()
{
    std::vector<VarianteRepresentada> list;
    list.push_back(variante(38, "Rep", Apos::SoCodigo, "", "0", true));
    list.push_back(variante(28, "Representada", Apos::Confere, "0", "0", true));
    list.push_back(variante(26, "Rep", Apos::ConfereMesmoSemLeitura, "0", "0", false));
    // Code 0 is a full answer for a class: the label says so, the list is refreshed for 0, and the
    // focus is not sent to the grid.
    VarianteRepresentada classes = variante(24, "Representada", Apos::Confere, "0", "0", false, "Código Inexiste");
    classes.rotuloZero = QStringLiteral("Sem Representada");
    classes.zeroFocaGrade = false;
    classes.atualizaNoZero = true;
    list.push_back(classes);
    VarianteRepresentada grades = variante(30, "CodigoRep", Apos::Confere, "0", "0", true);
    grades.vazio = QStringLiteral("Código inválido");
    grades.zeroFocaGrade = false;
    grades.atualizaNoZero = true;
    list.push_back(grades);
    list.push_back(variante(32, "CodigoRepN", Apos::SoCodigo, "0", "0", false));
    list.push_back(variante(37, "Rep", Apos::SoCodigo, "", "", true, "Registro inexiste!"));
    list.push_back(variante(51, "CodigoRep", Apos::ConfereMesmoSemLeitura, "0", "0", false, "Registro Inexiste!"));
    // These three windows behave alike: they reopen the manufacturers at each check and refresh
    // their list on 0.
    for (int janela : {64, 80, 84}) {
        VarianteRepresentada v = variante(janela, "Rep", Apos::SoCodigo, "", "0", true, "Registro Inexiste!");
        v.reabreSempre = true;
        v.atualizaNoZero = true;
        list.push_back(v);
    }
    list.push_back(variante(79, "Rep", Apos::ConfereMesmoSemLeitura, "0", "0", false));
    // The stock entry's supplier: an empty box asks the lookup, and there is no supplier 0.
    VarianteRepresentada fornecedor = variante(96, "CodForN", Apos::Confere, "0", "0", true, "Registro Inexiste!");
    fornecedor.vazioAbreConsulta = true;
    fornecedor.zeroSemRepresentada = false;
    list.push_back(fornecedor);
    // The lot maintenance: "0" lists every manufacturer's lots and the focus stays.
    VarianteRepresentada lotes = variante(97, "Codfor", Apos::Confere, "", "", true);
    lotes.zeroFocaGrade = false;
    list.push_back(lotes);
    VarianteRepresentada principal = variante(1, "Rep", Apos::SoCodigo, "", "", true, "Registro inexiste!");
    principal.reabreSempre = true;
    principal.zeroFocaGrade = false;
    principal.atualizaNoZero = true;
    list.push_back(principal);
    return list;
}

} // namespace

const std::vector<VarianteRepresentada> &variantesRepresentada()
{
    // Built on the first call and kept, so the reference stays valid for later callers.
    static const std::vector<VarianteRepresentada> list = buildVariantes();
    return list;
}

// A number with no entry gets the first one, that of window 38, without any warning. A new window
// therefore needs its own entry in buildVariantes.
VarianteRepresentada varianteRepresentada(int janela)
{
    for (const VarianteRepresentada &v : variantesRepresentada()) {
        if (v.janela == janela)
            return v;
    }
    return variantesRepresentada().front();
}

// f2, LR and key2 may be null, and are tested before use. caixa may not be, and the object keeps
// plain pointers to the widgets and to key2 rather than owning them.
BuscaRepresentada::BuscaRepresentada(TDMTab &dm, QLineEdit *caixa, QAbstractButton *f2, QLabel *LR,
                                     VarianteRepresentada variante, QChar *key2)
    : CampoDeCodigo(caixa), m_dm(dm), m_caixa(caixa), m_LR(LR), m_variante(std::move(variante)), m_key2(key2)
{
    caixa->setMaxLength(6);
    installFocusColours(caixa);
    FieldKeySettings keys;
    keys.kind = TeclasCampo::SoDigitos;
    keys.key2 = key2;
    // Looks at fechaJanela when Esc is pressed, so the owner can assign it after construction.
    keys.esc = [this] {
        if (fechaJanela)
            fechaJanela();
    };
    installFieldKeys(caixa, std::move(keys));
    caixa->installEventFilter(this);
    if (f2) {
        // Keeps the focus in the box while the button is clicked, so the click itself does not
        // count as leaving the field.
        f2->setFocusPolicy(Qt::NoFocus);
        connect(f2, &QAbstractButton::clicked, this, &BuscaRepresentada::SpeedButton3Click);
    }
}

// Gives 0 for an empty box or text that is no number, so 0 does not prove that a zero was typed. "
// 12 " gives 12.
int BuscaRepresentada::codigo() const
{
    bool ok = false;
    const int code = m_caixa->text().trimmed().toInt(&ok);
    return ok ? code : 0;
}

bool BuscaRepresentada::escolhe(const QString &falha)
{
    openWindow(23);
    try {
        // Takes the code from the row on which QRep stands once openWindow returns.
        const qint64 code = m_dm.QRep.value(QStringLiteral("Codigo")).toLongLong();
        m_caixa->setText(QString::number(code));
        return true;
    } catch (const DbError &) {
        m_caixa->setText(falha);
        return false;
    }
}

void BuscaRepresentada::SpeedButton3Click()
{
    const bool read = escolhe(m_variante.falhaBotao);
    if (!read && m_variante.focaNaFalha)
        voltaParaCampo();
    // SoCodigo stops at filling the box, and Confere checks after a successful read.
    // ConfereMesmoSemLeitura checks regardless: in window 26 a failed read writes "0", and Exit
    // then treats it as no manufacturer. The aposEscolha callback still needs both a read code and
    // a passed check.
    if (m_variante.aposEscolha == Apos::ConfereMesmoSemLeitura || (read && m_variante.aposEscolha == Apos::Confere)) {
        if (Exit() && read && aposEscolha)
            aposEscolha();
    }
}

void BuscaRepresentada::F2Key()
{
    const bool read = escolhe(m_variante.falhaF2);
    // Stricter than the button: a failed read ends here for every variant, with no check and no
    // return of the focus.
    if (read && m_variante.aposEscolha != Apos::SoCodigo) {
        if (Exit() && aposEscolha)
            aposEscolha();
    }
}

void BuscaRepresentada::reabreRepresentadas()
{
    try {
        SharedQuery &q = m_dm.QRep;
        q.close();
        // Puts the unfiltered list back on the shared query, so a code is not missed because of a
        // narrower statement left there.
        q.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        q.open();
    } catch (const DbError &) {
        // The check then finds no manufacturer.
    }
}

void BuscaRepresentada::Enter()
{
    reabreRepresentadas();
    if (entrada)
        entrada();
}

// Returns true when the field may be left and false when the entry is refused. An empty box
// becomes "0" unless the variant opens the lookup or has a message for it. In window 24 an empty
// box thus shows "Sem Representada", calls atualiza(0) and passes.
bool BuscaRepresentada::Exit()
{
    // After Esc the user is going back, so the text is accepted unchecked.
    if (m_key2 && *m_key2 == QChar(27))
        return true;
    if (m_variante.reabreSempre)
        reabreRepresentadas();
    QString text = m_caixa->text().trimmed();
    if (text.isEmpty() && m_variante.vazioAbreConsulta) {
        escolhe(m_variante.falhaF2);
        // Read again because the lookup has rewritten the box, either with a code or with the
        // variant's failure text.
        text = m_caixa->text().trimmed();
    }
    if (text.isEmpty()) {
        if (!m_variante.vazio.isEmpty()) {
            voltaParaCampo();
            MostraMensagem(m_variante.vazio);
            return false;
        }
        text = QStringLiteral("0");
        m_caixa->setText(text);
    }
    bool ok = false;
    const int code = text.toInt(&ok);
    // Zero is settled here without a search. A variant with zeroSemRepresentada off goes on and
    // must find a manufacturer numbered 0.
    if (ok && code == 0 && m_variante.zeroSemRepresentada) {
        reabreRepresentadas();
        if (!m_variante.rotuloZero.isEmpty() && m_LR)
            m_LR->setText(m_variante.rotuloZero);
        if (m_variante.atualizaNoZero && atualiza)
            atualiza(0);
        if (m_variante.zeroFocaGrade && focoZero)
            focoZero();
        return true;
    }
    bool found = false;
    if (ok) {
        SharedQuery &q = m_dm.QRep;
        try {
            if (!q.isActive())
                reabreRepresentadas();
            found = q.isActive() && q.locate(QStringLiteral("Codigo"), code);
            if (found && m_LR)
                m_LR->setText(q.asString(QStringLiteral("Nome")));
        } catch (const DbError &) {
            found = false;
        }
    }
    if (!found) {
        // Pasted text that is no number is refused like an unknown code.
        voltaParaCampo();
        MostraMensagem(m_variante.inexiste);
    }
    // Runs for any number, even one just refused, so the owner's list follows what was typed. It
    // comes before aposAchar, which leaves the final focus to that callback.
    if (ok && atualiza)
        atualiza(code);
    if (found && aposAchar)
        aposAchar();
    return found;
}

} // namespace repquib
