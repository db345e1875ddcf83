/*
 * Runs the client registration on three frames side by side in one scroll box, where changing page
 * means scrolling sideways and moving the focus. The flow hangs on focus: eventFilter() turns
 * focus events into fieldEntered() and fieldLeft(), which load the record, check fields, copy
 * addresses and step between tabs and pages. Cod is the client in work, 0 for a new one; Key2
 * tells a leave by Esc from the others; ErrCgc closes page 2 while a check fails. mostraValores()
 * and valores() translate between the controls and the maps that ClientRecord takes.
 */
#include "registrations/client_registration_008.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "registrations/client_details_screen.h"
#include "registrations/client_entry.h"
#include "registrations/client_segments_panel.h"
#include "registrations/date_field_calendar.h"
#include "registrations/client_record.h"
#include "registrations/client_tax_numbers.h"
#include "registrations/field_keys.h"
#include "registrations/foreign_code_field.h"
#include "registrations/postal_code_panel.h"
#include "registrations/radio_choice.h"
#include "registrations/registration_template.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"
#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"
#include "ui/template/rounded_corners.h"
#include "ui/template/window_catalog.h"

#include "ui_client_screen1_008.h"
#include "ui_client_screen2_008.h"
#include "ui_client_screen3_008.h"
#include "ui/template/period_calendar.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QDate>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace repquib {

TRepForDet008 *RepForDet008 = nullptr;

namespace {

constexpr QChar kEsc(27);
const char *const kDateFormat = "dd/MM/yyyy";

bool isDate(const QString &text)
{
    // The pattern is strict: day and month need two digits each, and a day that does not exist,
    // such as 31/02/2024, is refused.
    return QDate::fromString(text, QLatin1String(kDateFormat)).isValid();
}

// Fields whose keys are recorded in Key2.
bool recordsKeys(const QString &name)
{
    // A field missing from this list still sets Key2 when Esc is pressed in it, but its other keys
    // do not replace the value, so Key2 may hold a key from an earlier field.
    static const QStringList names{
        QStringLiteral("Cgc"), QStringLiteral("CodVen"), QStringLiteral("CodigoTransportadora"),
        QStringLiteral("CodGru"), QStringLiteral("CodigoRegiao"), QStringLiteral("Numero"),
        QStringLiteral("Complemento"), QStringLiteral("Fax"), QStringLiteral("IeCob"), QStringLiteral("IeEnt"),
        QStringLiteral("ContatoCompra"), QStringLiteral("TelefoneConCompra"), QStringLiteral("FaxConCompra"),
        QStringLiteral("EmailConCompra"), QStringLiteral("ContatoFinanceiro"), QStringLiteral("TelefoneConFinanceiro"),
        QStringLiteral("FaxConFinanceiro"), QStringLiteral("EmailConFinanceiro"),
    };
    return names.contains(name);
}

bool smallLetters(const QString &name)
{
    return name.startsWith(QLatin1String("Email")) || name == QLatin1String("Site");
}

} // namespace

TRepForDet008::TRepForDet008(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, registrationScreen(QStringLiteral("Cadastro de clientes - 008"), QStringLiteral("RepForDet008")),
                 parent),
      tela1(std::make_unique<::Ui::ClientScreen1>()), tela2(std::make_unique<::Ui::ClientScreen2>()),
      tela3(std::make_unique<::Ui::ClientScreen3>()),
      m_record(std::make_unique<ClientRecord>(dm))
{
    setWindowTitle(QStringLiteral("CADASTRO DE CLIENTES - 008 "));
    RepForDet008 = this;
    // The order matters: installKeys() looks for controls by name and LimpaCampos() asks PainelCep
    // which fields are its own, and both need what buildScreens() creates.
    buildScreens();
    installKeys();
    LimpaCampos();
}

TRepForDet008::~TRepForDet008()
{
    if (RepForDet008 == this)
        RepForDet008 = nullptr;
}

void TRepForDet008::buildScreens()
{
    // The two screens side by side; each one as wide as the visible area.
    auto *work = static_cast<QBoxLayout *>(Tela1->parentWidget()->layout());
    // Tela1 leaves the template's layout and comes back inside a row with its two new neighbours,
    // so that the three frames share one parent and their x() positions can serve as scroll
    // positions.
    work->removeWidget(Tela1);
    auto *row = new QHBoxLayout;
    Tela2 = new QFrame(Tela1->parentWidget());
    Tela3 = new QFrame(Tela1->parentWidget());
    row->addWidget(Tela1);
    row->addWidget(Tela2);
    row->addWidget(Tela3);
    row->setSpacing(20);
    work->insertLayout(0, row, 1);
    tela1->setupUi(Tela1);
    tela2->setupUi(Tela2);
    tela3->setupUi(Tela3);
    // The style sheets below select the frames by object name, so these names and the "#Tela2" and
    // "#Tela3" selectors must change together.
    Tela1->setObjectName(QStringLiteral("Tela1"));
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Tela3->setObjectName(QStringLiteral("Tela3"));
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    Tela3->setStyleSheet(QStringLiteral("#Tela3 { background-color: white; border: 5px solid white; }"));
    // The bar is hidden but still does the paging: the page methods set its value.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->viewport()->installEventFilter(this);
    Tela1->installEventFilter(this);
    Tela2->installEventFilter(this);
    Tela3->installEventFilter(this);
    tela2->ReferenciaRepresentante->hide();
    tela2->LabelReferenciaRepresentante->hide();
    // "Segmento" shows for a stored client only; its place is kept, so that "Grava" and "Deleta"
    // stay where they are when it comes (a second click on "Grava" never lands on "Deleta").
    QSizePolicy segmento = tela1->AssocSegmento->sizePolicy();
    segmento.setRetainSizeWhenHidden(true);
    tela1->AssocSegmento->setSizePolicy(segmento);

    // The page buttons of the top bar.
    auto *top = static_cast<QBoxLayout *>(TelaTop->layout());
    Pag1 = new QRadioButton(QStringLiteral("Página 1"), TelaTop);
    Pag2 = new QRadioButton(QStringLiteral("Página 2"), TelaTop);
    Pag3 = new QRadioButton(QStringLiteral("Página 3"), TelaTop);
    for (QRadioButton *page : {Pag1, Pag2, Pag3}) {
        // White captions on the dark bar; the chosen page's mark keeps its own colour.
        QPalette palette = page->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        page->setPalette(palette);
        page->setFocusPolicy(Qt::NoFocus);
        // Looking up the keyboard button's place again on each turn puts every page button just
        // before it, which keeps them in the order 1, 2, 3.
        top->insertWidget(top->indexOf(TouchKeyboard1), page);
    }
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2->setObjectName(QStringLiteral("Pag2"));
    Pag3->setObjectName(QStringLiteral("Pag3"));
    Pag1->setChecked(true);
    // The clicked signal is used because setChecked() does not send it: the page methods can check
    // their own button without being called again.
    connect(Pag1, &QRadioButton::clicked, this, &TRepForDet008::MostraPagina1);
    connect(Pag2, &QRadioButton::clicked, this, &TRepForDet008::MostraPagina2);
    connect(Pag3, &QRadioButton::clicked, this, &TRepForDet008::MostraPagina3);

    // The footer: the client lookup and the registrations that feed the code fields.
    auto *footer = static_cast<QBoxLayout *>(TelaRodaPe->layout());
    const std::pair<const char *, int> registrations[] = {
        {"Vendedores", 12}, {"Transport.", 13}, {"Região", 14}, {"Cidades", 18}, {"Grupo Clien.", 16},
    };
    // The five registration buttons take places 2 to 6 of the footer, which leaves 7 for
    // "Consulta".
    int at = 2;
    for (const auto &[caption, number] : registrations) {
        auto *button = new QPushButton(QString::fromUtf8(caption), TelaRodaPe);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        footer->insertWidget(at++, button);
        connect(button, &QPushButton::clicked, this, [number] { openWindow(number); });
    }
    auto *consulta = new QPushButton(QStringLiteral("Consulta"), TelaRodaPe);
    consulta->setObjectName(QStringLiteral("SpeedButton2"));
    consulta->setFlat(true);
    consulta->setFocusPolicy(Qt::NoFocus);
    footer->insertWidget(at, consulta);
    connect(consulta, &QPushButton::clicked, this, &TRepForDet008::SpeedButton2Click);

    connect(tela1->GraCli1, &QPushButton::clicked, this, &TRepForDet008::GraCli1Click);
    connect(tela2->GraCli2, &QPushButton::clicked, this, &TRepForDet008::GraCli2Click);
    connect(tela1->SpeedButton10, &QPushButton::clicked, this, &TRepForDet008::SpeedButton10Click);
    connect(tela1->AssocSegmento, &QPushButton::clicked, this, &TRepForDet008::AssocSegmentoClick);

    // The code fields of the four registers.
    struct CodeField {
        QLineEdit *field;
        QPushButton *f2;
        QLabel *name;
        int lookup;
        SharedQuery *query;
        const char *table;
        const char *column;
    };
    // CodigoRegiao must stay last in this list: pickCity() reaches its helper as m_codes.back().
    const CodeField codes[] = {
        {tela1->CodVen, tela1->SpeedButton3, tela1->LV, 9, &dm().QVen, "VENDEDOR", "Nome"},
        {tela1->CodigoTransportadora, tela1->SpeedButton7, tela1->LT, 10, &dm().QTra, "TRANSP", "Descricao"},
        {tela1->CodGru, tela1->SpeedButton8, tela1->LG, 17, &dm().QGruCli, "GRUCLI", "Descricao"},
        {tela1->CodigoRegiao, tela1->SpeedButton6, tela1->LR, 11, &dm().QReg, "REGIAO", "Descricao"},
    };
    for (const CodeField &c : codes) {
        CodigoEstrangeiroParametros p;
        p.lookupWindow = c.lookup;
        p.query = c.query;
        p.table = QLatin1String(c.table);
        p.descriptionColumn = QLatin1String(c.column);
        p.key2 = &Key2;
        p.missingMessage = c.field == tela1->CodGru ? QStringLiteral("Registro Inexiste!!!") : QStringLiteral("Registro Inexiste!");
        p.emptyIsZero = true;
        // The four code fields write their result to the same flag as the tax number and the date.
        // CodigoRegiaoEnter() reads it to learn of a refused code, and MostraPagina2() to stay on
        // page 1.
        p.errorFlag = &ErrCgc;
        m_codes.push_back(new CodigoEstrangeiro(c.field, c.f2, c.name, p));
        m_codes.back()->setParent(this);
    }

    // The city pickers and the postal-code search.
    connect(tela1->SpeedButton11, &QPushButton::clicked, this, [this] { pickCity(tela1->Cidade, tela1->Uf, true); });
    connect(tela1->SpeedButton13, &QPushButton::clicked, this, [this] { pickCity(tela1->CidadeCob, tela1->UfCob, false); });
    connect(tela1->SpeedButton14, &QPushButton::clicked, this, [this] { pickCity(tela1->CidadeEnt, tela1->UfEnt, false); });
    // This panel and the segments panel below are children of Tela1, so a search for the line
    // edits of Tela1 also finds theirs. Loops over those fields have to leave out the ones they
    // must not touch.
    PainelCep = new TelaCep(dm(), Tela1);
    PainelCep->hide();
    connect(PainelCep, &TelaCep::transferir, this, &TRepForDet008::transfereCep);
    connect(PainelCep, &TelaCep::fechado, this, [this] { tela1->Rua->setFocus(Qt::OtherFocusReason); });

    // The registration date's calendar opens at the left of the trade name, on top.
    Cal = new DateFieldCalendar(tela1->DataCadastro, tela1->BotDataCadastro, Tela1, [this] {
        return QPoint(tela1->NomeFan->mapTo(Tela1, QPoint(0, 0)).x(), 0);
    });
    Cal->calendar()->setObjectName(QStringLiteral("Cal"));
    TelaSegmento = new ClientSegmentsPanel(dm(), Tela1);
    TelaSegmento->setObjectName(QStringLiteral("TelaSegmento"));
    connect(TelaSegmento, &ClientSegmentsPanel::fechado, this, [this] { tela1->Nome->setFocus(Qt::OtherFocusReason); });
    buildScreen3();
}

void TRepForDet008::buildScreen3()
{
    Detalhes = new ClientDetailsScreen(dm(), *tela3, Tela3, &Key2);
    Detalhes->voltaTela2 = [this] {
        // MostraPagina2() puts the focus on ContatoCompra, so the move to ReferenciaComercial has
        // to come after it.
        MostraPagina2();
        tela2->ReferenciaComercial->setFocus(Qt::BacktabFocusReason);
    };
}

void TRepForDet008::installKeys()
{
    // Each field's Esc goes back to the field before it.
    const std::vector<std::vector<QWidget *>> chains{
        {tela1->Edit1, tela1->Nome, tela1->NomeFan, tela1->DataCadastro, tela1->Ie, tela1->Cgc, tela1->Contato,
         tela1->Email, tela1->CodVen, tela1->CodigoTransportadora, tela1->CodGru, tela1->CodigoRegiao, tela1->Rua,
         tela1->Numero, tela1->Complemento, tela1->Bairro, tela1->Cidade, tela1->Uf, tela1->Cep, tela1->Telefone,
         tela1->Fax, tela1->RuaCob, tela1->NumeroCob, tela1->ComplementoCob, tela1->BairroCob, tela1->CidadeCob,
         tela1->UfCob, tela1->CepCob, tela1->TelefoneCob, tela1->FaxCob, tela1->CgcCob, tela1->IeCob, tela1->RuaEnt,
         tela1->NumeroEnt, tela1->ComplementoEnt, tela1->BairroEnt, tela1->CidadeEnt, tela1->UfEnt, tela1->CepEnt,
         tela1->CgcEnt, tela1->IeEnt, tela2->ContatoCompra, tela2->TelefoneConCompra, tela2->FaxConCompra,
         tela2->EmailConCompra, tela2->ContatoFinanceiro, tela2->TelefoneConFinanceiro, tela2->FaxConFinanceiro,
         tela2->EmailConFinanceiro},
        {tela1->Contato, tela2->Site, tela2->Observacao, tela2->ReferenciaComercial, tela2->Suframa},
    };
    for (const auto &chain : chains) {
        // The walk starts at 1 because the first widget of a chain is just a target for Esc. Edit1
        // gets its own keys further down, and Contato, which opens the second chain, already has
        // its keys from the first. As an example, Esc in Numero goes back to Rua, and Esc in Site
        // goes to Contato.
        for (size_t i = 1; i < chain.size(); ++i) {
            QWidget *field = chain[i];
            const QString name = field->objectName();
            FieldKeySettings settings;
            const bool code = name.startsWith(QLatin1String("Cod"));
            settings.kind = code ? TeclasCampo::SoDigitos : TeclasCampo::EscVoltaEnterAvanca;
            QWidget *target = chain[i - 1];
            settings.esc = [this, target] {
                // Key2 is set before the focus moves, because the move runs fieldLeft(), which
                // reads Key2 to tell a step back from a step forward.
                Key2 = kEsc;
                // A field on a tab that is not in front is not visible and gets no focus. Esc in
                // RuaCob, whose target Fax is on the tab before, therefore keeps the focus where
                // it is.
                if (target->isVisible() || target == tela1->Edit1)
                    target->setFocus(Qt::BacktabFocusReason);
            };
            settings.key2 = recordsKeys(name) ? &Key2 : nullptr;
            settings.multiLine = qobject_cast<QPlainTextEdit *>(field) != nullptr;
            installFieldKeys(field, settings);
        }
    }
    FieldKeySettings code;
    code.kind = TeclasCampo::SoDigitos;
    code.esc = [this] { FechaTela(); };
    code.key2 = &Key2;
    installFieldKeys(tela1->Edit1, code);

    // Every text field is as wide as its column of CLIENTE.
    for (const ClientField &f : clientFields()) {
        // A field with an input mask is left out, since the mask itself fixes its length.
        if (auto *edit = findChild<QLineEdit *>(QLatin1String(f.control)); edit && edit->inputMask().isEmpty())
            limitToColumn(edit, QStringLiteral("CLIENTE"), QLatin1String(f.column));
    }

    for (QLineEdit *edit : Tela3->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    for (QLineEdit *edit : Tela1->findChildren<QLineEdit *>() + Tela2->findChildren<QLineEdit *>()) {
        // The fields of the two panels take no part in the address copies and tab steps of this
        // screen.
        if (PainelCep->isAncestorOf(edit) || TelaSegmento->isAncestorOf(edit))
            continue;
        edit->installEventFilter(this);
        if (!edit->inputMask().isEmpty() || edit->objectName() == QLatin1String("Suframa"))
            continue;
        const bool lower = smallLetters(edit->objectName());
        // The textEdited signal comes from typing alone, not from setText(). The correction below
        // therefore does not call this slot again, and values loaded from the database keep their
        // case.
        connect(edit, &QLineEdit::textEdited, edit, [edit, lower](const QString &text) {
            const QString wanted = lower ? text.toLower() : text.toUpper();
            if (wanted != text) {
                // setText() sends the cursor to the end; without putting it back, a letter typed
                // in the middle of a word would throw the user out of place.
                const int cursor = edit->cursorPosition();
                edit->setText(wanted);
                edit->setCursorPosition(cursor);
            }
        });
    }
    for (QPlainTextEdit *memo : Tela2->findChildren<QPlainTextEdit *>())
        memo->installEventFilter(this);
    // The loop above passed over the panel's fields; this one is given the filter after all, so it
    // takes the focus colours.
    PainelCep->EditLogradouro->installEventFilter(this);
}

void TRepForDet008::pointB()
{
    sizeScreens();
    // The code field takes the client handed in by the opener.
    m_returning = true;
    // With m_returning set, the filter ignores this focus change. The colour and Edit1Enter() are
    // then applied by hand, so they run exactly once whether or not the field already had the
    // focus.
    tela1->Edit1->setFocus(Qt::OtherFocusReason);
    m_returning = false;
    colourEntry(tela1->Edit1, kFocusedEntry);
    Edit1Enter();
}

void TRepForDet008::sizeScreens()
{
    // A viewport 1000 wide gives frames of 970; from 630 down, the width stays at 600 and the
    // frame no longer shrinks with the window.
    const int width = std::max(600, ScrollBox1->viewport()->width() - 30);
    Tela1->setFixedWidth(width);
    Tela2->setFixedWidth(width);
    Tela3->setFixedWidth(width);
}

bool TRepForDet008::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    const QEvent::Type type = event->type();
    // Sizes pass down in two steps: a viewport resize sets the width of the frames, and the resize
    // event each frame then gets redraws its corners.
    if ((watched == Tela1 || watched == Tela2 || watched == Tela3) && type == QEvent::Resize) {
        // The rounded corners follow the screen's size.
        ArredondaPainel(field);
        return TelaPadrao::eventFilter(watched, event);
    }
    if (watched == ScrollBox1->viewport()) {
        if (type == QEvent::Resize)
            sizeScreens();
        return TelaPadrao::eventFilter(watched, event);
    }
    if (field && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        // The entry and leave handlers run only for moves that userMovedFocus() accepts, outside
        // voltaPara() and with the window enabled. Without m_returning, sending the focus back to
        // a field would count as leaving the other one and start its checks.
        if (userMovedFocus(event) && !m_returning && isEnabled()) {
            if (type == QEvent::FocusIn) {
                colourEntry(field, kFocusedEntry);
                fieldEntered(field);
            } else {
                colourEntry(field, kIdleEntry);
                fieldLeft(field);
            }
        }
    } else if (field == tela1->Cgc && type == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        CgcF2();
        return true;
    } else if (field == tela1->CodigoRegiao && type == QEvent::KeyPress
               && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                   || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)) {
        // Enter is swallowed here, so the usual step to the next field does not run after this one
        // has already moved the focus to Rua.
        CodigoRegiaoEnter();
        return true;
    } else if (field == tela1->Rua && type == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10) {
        PainelCep->abre(tela1->PageControl1);
        return true;
    } else if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        if (field == tela1->Cidade || field == tela1->CidadeCob || field == tela1->CidadeEnt) {
            if (field == tela1->Cidade)
                pickCity(tela1->Cidade, tela1->Uf, true);
            else if (field == tela1->CidadeCob)
                pickCity(tela1->CidadeCob, tela1->UfCob, false);
            else
                pickCity(tela1->CidadeEnt, tela1->UfEnt, false);
            return true;
        }
    }
    return TelaPadrao::eventFilter(watched, event);
}

void TRepForDet008::fieldEntered(QWidget *field)
{
    if (Tela3->isAncestorOf(field)) {
        // MostraPagina3() checks its button before it moves the focus, so when that move enters
        // Banco this test stops a second round. The test on Pag1 below does the same for Nome.
        if (field == tela3->Banco && !Pag3->isChecked())
            MostraPagina3();
        Detalhes->campoEntrado(field);
        return;
    }
    if (field == tela1->Edit1) {
        Edit1Enter();
    } else if (field == tela1->Nome) {
        // Segments belong to a stored client only.
        tela1->AssocSegmento->setVisible(Cod != 0 && Detalhes->client() == Cod);
        if (!Pag1->isChecked())
            MostraPagina1();
    } else if (field == tela1->DataCadastro) {
        tela1->BotDataCadastro->setEnabled(true);
        Cal->fieldEntered();
    } else if (field == tela1->Ie) {
        // Ie follows DataCadastro in the field order, so entering it is the moment to judge the
        // date. The flag is cleared first, which opens page 2 again once the date is good.
        ErrCgc = 0;
        if (!isDate(tela1->DataCadastro->text())) {
            ErrCgc = 1;
            MostraMensagem(QStringLiteral("Data Inválida!"));
            voltaPara(tela1->DataCadastro);
        }
    }
}

void TRepForDet008::fieldLeft(QWidget *field)
{
    // The code, the tax number and the fields of page 3 have their own rules for being left and
    // return early, so they take no part in the address copies and tab steps below.
    if (field == tela1->Edit1) {
        Edit1Exit();
        return;
    }
    if (field == tela1->Cgc) {
        CgcExit();
        return;
    }
    if (Tela3->isAncestorOf(field)) {
        if (!Detalhes->campoDeixado(field))
            voltaPara(field);
        return;
    }
    // An empty code names no row.
    for (CodigoEstrangeiro *code : m_codes) {
        // This comes before the test for Esc, so a blank code turns into 0 on the way back as
        // well.
        if (code->field() == field && code->field()->text().trimmed().isEmpty())
            code->field()->setText(QStringLiteral("0"));
    }
    const bool esc = Key2 == kEsc;
    // Copies between the address blocks are made for a new client only; once a client is stored,
    // its billing and delivery data change just where the user edits them. The map passed in holds
    // the line edits of Tela1 by object name, and the answer names the controls to fill.
    if (Cod == 0) {
        QVariantMap texts;
        for (QLineEdit *edit : Tela1->findChildren<QLineEdit *>())
            texts.insert(edit->objectName(), edit->text());
        const QVariantMap copies = addressCopies(field->objectName(), texts, esc);
        for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
            if (auto *target = Tela1->findChild<QLineEdit *>(it.key()))
                target->setText(it.value().toString());
        }
    }
    if (esc)
        return;
    // Leaving the last field of a tab brings up the next one: Fax leads to tab 1, IeCob to tab 2
    // and IeEnt to page 2. The tab changes before the focus does, since a field on a hidden tab
    // cannot take the focus at once.
    if (field == tela1->Fax) {
        tela1->PageControl1->setCurrentIndex(1);
        tela1->RuaCob->setFocus(Qt::TabFocusReason);
    } else if (field == tela1->IeCob) {
        tela1->PageControl1->setCurrentIndex(2);
        tela1->RuaEnt->setFocus(Qt::TabFocusReason);
    } else if (field == tela1->IeEnt) {
        MostraPagina2();
    } else if (field == tela2->EmailConCompra) {
        tela2->PageControl2->setCurrentIndex(1);
        tela2->ContatoFinanceiro->setFocus(Qt::TabFocusReason);
    } else if (field == tela2->EmailConFinanceiro) {
        tela2->Site->setFocus(Qt::TabFocusReason);
    }
}

QWidget *TRepForDet008::showField(const QString &name)
{
    // The search is for line edits alone, so the name of a memo or of a choice group falls back to
    // the code field.
    auto *field = findChild<QLineEdit *>(name);
    if (!field)
        return tela1->Edit1;
    // Both tab sets are searched, and the page holding the field is brought to the front. The
    // focus itself is left to the caller, which passes the returned field to voltaPara().
    for (QTabWidget *tabs : {tela1->PageControl1, tela2->PageControl2}) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(field))
                tabs->setCurrentIndex(i);
        }
    }
    const bool second = Tela2->isAncestorOf(field);
    (second ? Pag2 : Pag1)->setChecked(true);
    ScrollBox1->horizontalScrollBar()->setValue(second ? Tela2->x() : 0);
    return field;
}

void TRepForDet008::voltaPara(QWidget *field, LeftAgain again)
{
    keyboardSentBackTo(field, again);
    // setFocus() delivers the focus events before it returns, so the flag covers this one move. A
    // return to Edit1 therefore does not run Edit1Enter(), and what is on the screen is not
    // cleared.
    m_returning = true;
    field->setFocus(Qt::OtherFocusReason);
    m_returning = false;
}

void TRepForDet008::CodigoRegiaoEnter()
{
    // Leaving the field checks the code; a refused code keeps the focus there.
    Key2 = QChar(13);
    tela1->PageControl1->setCurrentIndex(0);
    tela1->Rua->setFocus(Qt::TabFocusReason);
    // The move to Rua has made the code field check itself. If it refused the code and did not
    // take the focus back, the focus is returned here.
    if (ErrCgc != 0 && !tela1->CodigoRegiao->hasFocus())
        voltaPara(tela1->CodigoRegiao);
}

void TRepForDet008::MostraPagina1()
{
    Pag1->setChecked(true);
    tela1->PageControl1->setCurrentIndex(0);
    // The scroll position, not the checked button, decides, because a click has checked the button
    // by the time this runs.
    if (ScrollBox1->horizontalScrollBar()->value() == 0) {
        // Screen 1 is in view already.
        if (!tela1->Edit1->hasFocus())
            tela1->Nome->setFocus(Qt::OtherFocusReason);
        return;
    }
    FazMou = 1;
    ScrollBox1->horizontalScrollBar()->setValue(0);
    if (tela1->Nome->text().isEmpty()) {
        // No client on screen: back to the code field, empty.
        tela1->Edit1->clear();
        if (!tela1->Edit1->hasFocus())
            tela1->Edit1->setFocus(Qt::OtherFocusReason);
    } else if (!tela1->Edit1->hasFocus()) {
        tela1->Nome->setFocus(Qt::OtherFocusReason);
    }
}

void TRepForDet008::MostraPagina2()
{
    // A click on "Página 2" has already checked its button, so page 1 must be checked again for
    // the bar to match what is in view.
    if (ErrCgc >= 1) {
        Pag1->setChecked(true);
        ScrollBox1->horizontalScrollBar()->setValue(0);
        return;
    }
    FazMou = 2;
    Pag2->setChecked(true);
    tela2->PageControl2->setCurrentIndex(0);
    // The frame's own position is the scroll value. With frames 970 wide and 20 apart, Tela2
    // begins 990 to the right of Tela1, and Tela3 begins 1980 to the right.
    ScrollBox1->horizontalScrollBar()->setValue(Tela2->x());
    tela2->ContatoCompra->setFocus(Qt::TabFocusReason);
}

void TRepForDet008::MostraPagina3()
{
    FazMou = 3;
    Pag3->setChecked(true);
    ScrollBox1->horizontalScrollBar()->setValue(Tela3->x());
    // Without a loaded client the page is shown but its fields do not get the focus.
    if (Detalhes->client() != 0)
        Detalhes->primeiroCampo()->setFocus(Qt::TabFocusReason);
}

void TRepForDet008::AssocSegmentoClick()
{
    // Cod alone is not enough: Edit1Exit() sets it from the typed text before the row is read. The
    // details screen gets the code only after a successful load, so equal codes mean that a stored
    // client is on screen.
    if (Cod == 0 || Detalhes->client() != Cod)
        return;
    TelaSegmento->abre(Cod);
}

void TRepForDet008::Edit1Enter()
{
    // Forgets the Esc that may have brought the user back here; otherwise Edit1Exit() would take
    // the next leave for an Esc and load nothing.
    Key2 = QChar();
    Pag1->setChecked(true);
    ScrollBox1->horizontalScrollBar()->setValue(0);
    // "INC" is the mark that Edit1Exit() shows for a new client. It goes away so that a code can
    // be typed in its place.
    if (tela1->Edit1->text() == QLatin1String("INC"))
        tela1->Edit1->clear();
    LimpaCampos();
    tela1->AssocSegmento->hide();
    TelaSegmento->hide();
    Cal->calendar()->hide();
    Detalhes->setClient(0);
    // The opener's code is used once and then zeroed, so a later return to this field starts
    // empty. It is only written into the field here; the client is loaded when the field is left.
    if (CodCliTra != 0) {
        tela1->Edit1->setText(QString::number(CodCliTra));
        CodCliTra = 0;
    }
}

void TRepForDet008::Edit1Exit()
{
    if (Key2 == kEsc)
        return;
    if (tela1->Edit1->text() == QLatin1String("INC"))
        tela1->Edit1->clear();
    // toInt() gives 0 for an empty text and for a number too large for an int, and both then start
    // a new client. "12" gives 12 and goes on to load that client.
    Cod = tela1->Edit1->text().toInt();
    if (Cod == 0) {
        tela1->Edit1->setText(QStringLiteral("INC"));
        return;
    }
    CarregaRegistro();
}

void TRepForDet008::LimpaCampos()
{
    for (QLineEdit *edit : Tela1->findChildren<QLineEdit *>() + Tela2->findChildren<QLineEdit *>()) {
        if (edit != tela1->Edit1 && !PainelCep->isAncestorOf(edit))
            edit->clear();
    }
    for (QPlainTextEdit *memo : Tela2->findChildren<QPlainTextEdit *>())
        memo->clear();
    for (QLabel *label : {tela1->LV, tela1->LT, tela1->LR, tela1->LG})
        label->clear();
    for (QGroupBox *choice : {tela2->SitCli, tela2->SitIpi, tela2->SitEmail})
        chooseItem(choice, 0);
    // A blank screen starts in the CNPJ form. The call also empties the three tax fields under
    // their new mask.
    aplicaMascara(static_cast<int>(TaxMask::Cnpj), QStringLiteral("C.N.P.J. F2 muda form."));
    m_loadedCgc.clear();
}

void TRepForDet008::aplicaMascara(int mask, const QString &caption)
{
    tela1->Label8->setText(caption);
    // The three numbers share one form, and changing it empties them. A caller that has numbers to
    // show must set them after this call.
    for (QLineEdit *field : {tela1->Cgc, tela1->CgcCob, tela1->CgcEnt}) {
        field->setInputMask(taxInputMask(static_cast<TaxMask>(mask)));
        field->clear();
    }
}

bool TRepForDet008::CarregaRegistro()
{
    std::optional<QVariantMap> row;
    try {
        row = m_record->load(Cod);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        // Cod keeps the code that could not be read, but the details screen is not given it, so
        // the segments stay closed to it.
        return false;
    }
    if (!row) {
        MostraMensagem(unknownClientMessage());
        voltaPara(tela1->Edit1);
        return false;
    }
    mostraValores(*row);
    // Given last, once the values are on screen: from here on the segment button and page 3 treat
    // the client as loaded.
    Detalhes->setClient(Cod);
    return true;
}

const std::vector<TRepForDet008::FieldControl> &TRepForDet008::fieldControls() const
{
    // The lookup by name is done once and kept, as the controls live as long as the screen. Each
    // control is tried as a memo, then as a choice group, then as a line edit; one that is none of
    // these keeps null pointers and is passed over when showing and collecting values.
    if (m_fieldControls.empty()) {
        for (const ClientField &f : clientFields()) {
            FieldControl control;
            control.control = QLatin1String(f.control);
            control.column = QLatin1String(f.column);
            control.memo = findChild<QPlainTextEdit *>(control.control);
            if (!control.memo)
                control.choice = findChild<QGroupBox *>(control.control);
            if (!control.memo && !control.choice)
                control.edit = findChild<QLineEdit *>(control.control);
            m_fieldControls.push_back(std::move(control));
        }
    }
    return m_fieldControls;
}

void TRepForDet008::mostraValores(const QVariantMap &row)
{
    for (const FieldControl &f : fieldControls()) {
        const QVariant value = row.value(f.column);
        // Edit1 already holds the code, and Cgc has to wait until its mask is known.
        if (f.control == QLatin1String("Edit1") || f.control == QLatin1String("Cgc"))
            continue;
        if (f.memo)
            f.memo->setPlainText(shownText(value.toString()));
        else if (f.choice)
            chooseItem(f.choice, value.toInt());
        else if (f.edit)
            f.edit->setText(value.typeId() == QMetaType::QDate ? value.toDate().toString(QLatin1String(kDateFormat))
                                                               : shownText(value.toString()));
    }
    // The tax number keeps what is stored, shown with the mask of its form.
    const QString cgc = row.value(QStringLiteral("CGC")).toString();
    // The mask is chosen from the stored number itself. Applying it empties all three tax fields,
    // including anything the loop above put there, which is why they are all set afterwards.
    const TaxMask mask = taxMaskFor(cgc);
    aplicaMascara(static_cast<int>(mask), mask == TaxMask::Cpf ? QStringLiteral("C.N.P.F. F2 muda form.")
                                                               : QStringLiteral("C.N.P.J. F2 muda form."));
    // setText() also resets the field's modified flag. CgcExit() and valores() rely on that to
    // tell a number the user left alone from one that was typed.
    tela1->Cgc->setText(cgc);
    tela1->CgcCob->setText(row.value(QStringLiteral("CGCCOB")).toString());
    tela1->CgcEnt->setText(row.value(QStringLiteral("CGCENT")).toString());
    // The full stored text is kept aside, because the mask may cut or reshape what the field
    // shows.
    m_loadedCgc = cgc;
    for (CodigoEstrangeiro *code : m_codes)
        code->mostraNome();
    tela1->PageControl1->setCurrentIndex(0);
}

QVariantMap TRepForDet008::valores() const
{
    QVariantMap values;
    for (const FieldControl &f : fieldControls()) {
        const QString &column = f.column;
        if (f.control == QLatin1String("Edit1"))
            continue;
        if (f.memo) {
            values.insert(column, f.memo->toPlainText());
        } else if (f.choice) {
            // A negative index, from a group with nothing chosen, is stored as item 0.
            values.insert(column, std::max(0, chosenItem(f.choice)));
        } else if (QLineEdit *edit = f.edit) {
            QString text = edit->text();
            if (!edit->inputMask().isEmpty()) {
                // displayText() keeps the blanks that text() drops from a masked field, so each
                // character holds its place: a field showing "12_" is sent on as "12" and a space.
                text = edit->displayText();
                text.replace(QLatin1Char('_'), QLatin1Char(' '));
            }
            // A text that is no date gives an invalid QDate, which GravaCliente() looks for before
            // it saves.
            if (column == QLatin1String("DATACADASTRO"))
                values.insert(column, QDate::fromString(text, QLatin1String(kDateFormat)));
            else
                values.insert(column, text);
        }
    }
    // An untouched stored tax number is written back as it was stored.
    if (Cod != 0 && tela1->Cgc->text() == m_loadedCgc.left(tela1->Cgc->text().size())
        && !tela1->Cgc->isModified())
        values.insert(QStringLiteral("CGC"), m_loadedCgc);
    return values;
}

bool TRepForDet008::GravaCliente()
{
    ErroGra = 0;
    QVariantMap values = valores();
    if (!values.value(QStringLiteral("DATACADASTRO")).toDate().isValid()) {
        // As entering the field would: today is proposed, and the next save takes it.
        tela1->DataCadastro->setText(QDate::currentDate().toString(QLatin1String(kDateFormat)));
        MostraMensagem(registrationDateProposedMessage());
        voltaPara(tela1->DataCadastro);
        ErroGra = 1;
        return false;
    }
    // The codes are typed as text but stored as numbers: blank becomes 0, "12" becomes 12, and a
    // text that does not convert stops the save before anything is written.
    for (const char *code : {"CODVEN", "CODIGOTRANSPORTADORA", "CODIGOREGIAO", "CODGRU"}) {
        bool ok = false;
        const QString text = values.value(QLatin1String(code)).toString().trimmed();
        values.insert(QLatin1String(code), text.isEmpty() ? 0 : text.toInt(&ok));
        if (!text.isEmpty() && !ok) {
            MostraMensagem(QStringLiteral("Registro Inexiste!"));
            ErroGra = 1;
            return false;
        }
    }
    ClientSave save;
    try {
        // The namespace is spelled out because inside this method the plain name means the member
        // function, which hides the free one. The free function does the remaining checks and the
        // write, and reports a refusal through its status rather than an exception.
        save = repquib::GravaCliente(*m_record, values, tela1->Edit1->text().isEmpty(), Cod, m_loadedCgc);
    } catch (const DbError &error) {
        showErrorDialog(error.what());
        ErroGra = 1;
        return false;
    }
    if (save.status != ClientSave::Status::Saved) {
        ErroGra = 1;
        if (!save.message.isEmpty())
            MostraMensagem(save.message);
        // A refused tax number or text keeps what was typed: the focus goes back to it.
        QWidget *back = tela1->Edit1;
        if (save.status == ClientSave::Status::InvalidTaxNumber)
            back = tela1->Cgc;
        else if (save.status == ClientSave::Status::TextTooLong)
            back = showField(save.field);
        voltaPara(back);
        return false;
    }
    // Taken before Cod receives the new code, as afterwards an insert could not be told from an
    // update.
    const bool inserted = Cod == 0;
    Cod = save.code;
    tela1->Edit1->setText(QString::number(Cod));
    // A new client is read back from the database, which also hands its code to the details
    // screen. After an update it is enough to move m_loadedCgc on, so that the next save compares
    // with the number just stored.
    if (inserted)
        CarregaRegistro();
    else
        m_loadedCgc = save.values.value(QStringLiteral("CGC")).toString();
    return true;
}

void TRepForDet008::GraCli1Click()
{
    // A refused save has already placed the focus or shown its message, so the page changes after
    // a successful one only.
    if (GravaCliente())
        MostraPagina1();
}

void TRepForDet008::GraCli2Click()
{
    if (GravaCliente())
        MostraPagina1();
}

void TRepForDet008::CgcExit()
{
    if (Key2 == kEsc)
        return;
    // The text is prepared just as valores() does it, so the check sees what a save would store.
    QString text = tela1->Cgc->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (Cod != 0 && !tela1->Cgc->isModified())
        return; // a stored number left as it was
    // The flag stays at 1 when a bad number is let go, and until something clears it
    // MostraPagina2() keeps turning back to page 1.
    ErrCgc = taxNumberAccepted(text) ? 0 : 1;
    if (ErrCgc != 0) {
        Key2 = kEsc; // left again as it is, the number is let go for now
        MostraMensagem(invalidTaxNumberMessage());
        voltaPara(tela1->Cgc, LeftAgain::LetGo);
        return;
    }
    // Copying the number and looking for a duplicate are for new clients; a number changed on a
    // stored client ends its checks here.
    if (Cod != 0)
        return;
    tela1->CgcCob->setText(text);
    tela1->CgcEnt->setText(text);
    // A blank number is shared by many clients, so it is not looked up as a duplicate.
    if (isNoTaxNumber(text))
        return;
    int other = 0;
    try {
        other = m_record->codeWithCgc(text);
    } catch (const DbError &) {
        // A failed lookup counts as no duplicate, so a database error does not hold the user in
        // this field.
        other = 0;
    }
    if (other != 0) {
        MostraMensagem(duplicateTaxNumberMessage());
        voltaPara(tela1->Cgc);
    }
}

void TRepForDet008::CgcF2()
{
    try {
        // No member records the form in use: the mask on the field is the record, so it is
        // compared with the one taxInputMask() gives.
        const TaxMask shown = tela1->Cgc->inputMask() == taxInputMask(TaxMask::Cpf) ? TaxMask::Cpf : TaxMask::Cnpj;
        const TaxMask mask = switchTaxMask(dm(), shown);
        // Changing the form empties the main, billing and delivery numbers together.
        aplicaMascara(static_cast<int>(mask), mask == TaxMask::Cpf ? QStringLiteral("CNPF F2 muda formato")
                                                                   : QStringLiteral("CNPJ F2 muda formato"));
    } catch (const DbError &error) {
        showErrorDialog(error.what());
    }
}

void TRepForDet008::SpeedButton10Click()
{
    // Only a client on screen is deleted.
    if (Cod == 0 || tela1->Edit1->text() != QString::number(Cod) || tela1->Nome->text().isEmpty()) {
        // The code on screen must still be the loaded one. If another was typed over it, Cod names
        // a client the user is no longer looking at.
        voltaPara(tela1->Edit1);
        return;
    }
    if (askQuestion(deleteQuestion(), true) == Answer::Yes) {
        bool removed = false;
        try {
            // The second question comes up only when orders exist. Any answer but yes leaves the
            // client stored and still on screen.
            if (m_record->hasOrders(Cod) && askQuestion(deleteWithOrdersQuestion(), true) != Answer::Yes) {
                voltaPara(tela1->Edit1);
                return;
            }
            removed = m_record->remove(Cod);
        } catch (const DbError &error) {
            showErrorDialog(error.what());
            voltaPara(tela1->Edit1);
            return;
        }
        // Another computer may have deleted the client meanwhile.
        MostraMensagem(removed ? deletedMessage() : noRowRemovedMessage(Cod));
    }
    // A delete that found no row ends here too, and so does a refusal of the first question: the
    // code is emptied and Cod goes back to 0.
    tela1->Edit1->clear();
    Cod = 0;
    tela1->Edit1->setFocus(Qt::OtherFocusReason);
}

void TRepForDet008::SpeedButton2Click()
{
    openWindow(31);
    SharedQuery &q = dm().QCli;
    // The lookup window hands over its choice as the current row of the shared QCli. No row, or a
    // code of 0, means that nothing was chosen.
    const int code = q.hasCurrentRow() ? q.value(QStringLiteral("Codigo")).toInt() : 0;
    if (code == 0) {
        tela1->Edit1->clear();
        return;
    }
    tela1->Edit1->setText(QString::number(code));
    // Cod is set by hand because the code did not come through the field, whose leave handler
    // would normally do it.
    Cod = code;
    if (CarregaRegistro())
        voltaPara(tela1->Nome);
}

void TRepForDet008::pickCity(QLineEdit *city, QLineEdit *uf, bool main)
{
    openWindow(19);
    SharedQuery &q = dm().QCid;
    // Without a current row in the city query, the address stays as it was.
    if (!q.hasCurrentRow())
        return;
    city->setText(q.asString(QStringLiteral("Nome")));
    uf->setText(q.asString(QStringLiteral("Estado")));
    if (!main)
        return;
    // A city without a region, whether null or 0, leaves the region already typed.
    const QVariant region = q.value(QStringLiteral("CodReg"));
    if (!region.isNull() && region.toInt() != 0)
        tela1->CodigoRegiao->setText(QString::number(region.toInt()));
    // The last helper is the one for CodigoRegiao; its caption is refreshed to match the code.
    m_codes.back()->mostraNome();
}

void TRepForDet008::transfereCep(const PostalAddress &address, bool byEnter)
{
    // The search fills the three addresses.
    const std::tuple<QLineEdit *, QLineEdit *, QLineEdit *, QLineEdit *, QLineEdit *> blocks[] = {
        {tela1->Rua, tela1->Bairro, tela1->Cidade, tela1->Uf, tela1->Cep},
        {tela1->RuaCob, tela1->BairroCob, tela1->CidadeCob, tela1->UfCob, tela1->CepCob},
        {tela1->RuaEnt, tela1->BairroEnt, tela1->CidadeEnt, tela1->UfEnt, tela1->CepEnt},
    };
    for (const auto &[rua, bairro, cidade, uf, cep] : blocks) {
        // The found address replaces what the three blocks held, for a stored client as well as
        // for a new one.
        rua->setText(address.rua);
        bairro->setText(address.bairro);
        cidade->setText(address.cidade);
        uf->setText(address.uf);
        cep->setText(address.cep);
    }
    // "TRANSFERE" leaves the focus on the street; Enter in the list moves on from it.
    tela1->PageControl1->setCurrentIndex(0);
    // Rua is on the first tab, which therefore has to be in front before it can take the focus.
    tela1->Rua->setFocus(Qt::OtherFocusReason);
    if (byEnter)
        tela1->Numero->setFocus(Qt::TabFocusReason);
}

} // namespace repquib
