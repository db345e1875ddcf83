/*
 * Runs the manufacturer registration window on table REPRES, with a panel for each manufacturer's
 * contacts laid over it. CadastroPadrao drives the record through parametros022 and the overridden
 * hooks: CodigoExit finds the row, carregaLinha shows it, and valoresExtras adds columns to what
 * is stored. Cod is the loaded record, 0 meaning a new one, and code 1 is refused throughout. In
 * the panel, TipOpe chooses between insert (0) and change (1) and Id names the contact being
 * changed. The panel's grid shows the shared QContatos, so each new listing is followed by a
 * reload of the model.
 */
#include "registrations/manufacturer_registration_022.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "platform/question_dialog.h"
#include "registrations/manufacturer_contacts.h"
#include "registrations/manufacturer_deletion.h"
#include "registrations/registration_store.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/include_hint.h"
#include "ui/template/kept_value.h"
#include "ui/template/window_catalog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

// Points to the window built last; the constructor sets it and the destructor clears it.
TRepForDet022 *RepForDet022 = nullptr;

namespace {

const QString kReserved = QStringLiteral("SÓMENTE OS CÓDIGO ACIMA DE 1 (RESERVADO)");
const QString kContactsTitle = QStringLiteral("CONTATOS DO FORNECEDOR");

// Builds the description from which CadastroPadrao makes the window: fields, grid columns, lookup
// and list SQL. The code field is not among the campos.
CadastroParametros parametros022()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de fornecedores - 022"), QStringLiteral("RepForDet022"));
    p.table = QStringLiteral("REPRES");
    p.query = &TDMTab::QRep;
    p.codeRecordsKey = true;
    p.codeKeptOnEntry = true;

    CampoCadastro cnpj = campoEdicao("CNPJ", QStringLiteral("C.N.P.J."), 0);
    // In a Qt mask each 9 is a required digit and the part after the semicolon is the blank's
    // display character; text() leaves blanks out but keeps the separators.
    cnpj.inputMask = QStringLiteral("99.999.999/9999-99;_");
    CampoCadastro cep = campoEdicao("Cep", QStringLiteral("C.e.p."), 0);
    cep.inputMask = QStringLiteral("99999-999;_");
    cep.column.clear(); // an empty postal code is stored as "000000.00": read and written by the window
    p.campos = {campoEdicao("Nome", QStringLiteral("Razão Social")),
                campoEdicao("NomeFantasia", QStringLiteral("Nome Fantasia")),
                campoEdicao("Email", QStringLiteral("Email"), 0, LetterCase::Lower),
                campoEdicao("Site", QStringLiteral("Site"), 0, LetterCase::Lower),
                campoEdicao("Ie", QStringLiteral("Inscrição Estadual")),
                cnpj,
                campoEdicao("Endereco", QStringLiteral("Endereço")),
                campoEdicao("Bairro", QStringLiteral("Bairro")),
                campoEdicao("Cidade", QStringLiteral("Cidade")),
                campoEdicao("Uf", QStringLiteral("U.F.")),
                cep};

    p.columns = {colunaGrade("CODIGO", QStringLiteral("Cod.")),
                 colunaGrade("NOME", QStringLiteral("Razão Social")),
                 colunaGrade("NOMEFANTASIA", QStringLiteral("Nome Fantasia"))};
    // One width for each entry of columns above, in the same order: 60 for CODIGO, 300 for NOME,
    // 240 for NOMEFANTASIA.
    p.widthsAtActivation = {60, 300, 240};
    p.deleteCaption = QStringLiteral("EXCLUE");
    p.lookupWindow = 23;
    p.gridEnterPicks = true;
    // Row 1 is the own company: the list holds the manufacturers only.
    p.codeEntrySql = {QStringLiteral("SELECT *  FROM REPRES"), QStringLiteral("WHERE CODIGO > 1 ORDER BY CODIGO")};
    // Used after a deletion too, so the refreshed list also leaves out row 1.
    p.rereadSql = p.codeEntrySql;
    return p;
}

// A field of the contact panel, as wide as its column of CONTATOS.
QLineEdit *panelEdit(QWidget *parent, const char *name, const char *column, LetterCase letters = LetterCase::Upper)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    limitToColumn(e, QStringLiteral("CONTATOS"), QString::fromLatin1(column));
    if (letters != LetterCase::AsTyped) {
        // textEdited fires for the user's typing and not for setText, so the correction below does
        // not call itself again and values loaded from a row keep their letter case.
        QObject::connect(e, &QLineEdit::textEdited, e, [e, letters](const QString &text) {
            const QString cased = letters == LetterCase::Upper ? text.toUpper() : text.toLower();
            if (cased != text) {
                // setText puts the cursor at the end; restoring it lets the user go on typing in
                // the middle of a word.
                const int at = e->cursorPosition();
                e->setText(cased);
                e->setCursorPosition(at);
            }
        });
    }
    return e;
}

} // namespace

// Turns the masked field's text into the value to store. A blank field gives "-", which is empty
// once the dash is removed and becomes "000000.00"; "12345-678" is returned unchanged, dash
// included.
QString storedPostalCode(const QString &maskedText)
{
    QString digits = maskedText;
    digits.remove(QLatin1Char('-'));
    return digits.trimmed().isEmpty() ? QStringLiteral("000000.00") : maskedText;
}

// Starting values for columns of a new REPRES row. valoresExtras uses them only while Cod is 0;
// given on a change, they would overwrite what the row already holds.
QVariantMap newManufacturerDefaults()
{
    QVariantMap values;
    for (const char *zero : {"PERCENTUALCOMISSAO", "IPI", "PERCIPI", "TIPORELATORIO", "TIPOLANCAMENTO", "PEDSEQ",
                             "CONPRO", "CONREF", "COMIPI", "PERCOMFAT", "DIADOMES", "PAGCOM", "TIPEND", "RECPROFAT",
                             "CASADECIMAL", "PEDREP", "QTDFRA", "CONCLI", "LANREF", "OBSPED", "TIPCAR", "CODVEN",
                             "OBSORC"})
        values.insert(QString::fromLatin1(zero), 0);
    const std::pair<const char *, const char *> texts[] = {
        {"REFERENCIABANCARIA", " "}, {"NRREPRESENTADA", "0"}, {"IPIINCIDE", " "}, {"DIREMAIL", ".."},
        {"ITEM", "N"},               {"NUMEMP", "0"},         {"TABPREVIG", ".."}, {"DIRFIG", ".."},
        {"TABPREENVPED", ".."},      {"OBSERVACAOORC", ".."},
    };
    for (const auto &[column, text] : texts)
        values.insert(QString::fromLatin1(column), QString::fromLatin1(text));
    return values;
}

TRepForDet022::TRepForDet022(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros022(), parent)
{
    RepForDet022 = this;
    setWindowTitle(QStringLiteral("Cadastro de fornecedores"));
    // Code 1 is reserved, so numbering of new manufacturers starts at 2.
    store().firstCode = 2;
    // The flags row of a new manufacturer is written in the transaction of its insert.
    store().codeTaken = [this](int code) { readManufacturerFlags(this->dm(), code); };

    Estado = new QCheckBox(QStringLiteral("Desativa o fornecedor"), Tela1);
    Estado->setObjectName(QStringLiteral("Estado"));
    SPContatos = new QPushButton(QStringLiteral("Contatos"), Tela1);
    SPContatos->setObjectName(QStringLiteral("SPContatos"));
    // Hidden until the focus reaches Nome, where campoEntered shows it; codigoEntered hides it
    // again.
    SPContatos->hide();
    addEntryRow(QString(), Estado, SPContatos);
    connect(SPContatos, &QPushButton::clicked, this, &TRepForDet022::SPContatosClick);

    SpeedDel = SpeedButton12;
    // Removes the handlers already connected to the click. Without this, one click would run them
    // as well as SpeedDelClick; the same holds for SpeedButton2 below.
    disconnect(SpeedDel, &QPushButton::clicked, nullptr, nullptr);
    connect(SpeedDel, &QPushButton::clicked, this, &TRepForDet022::SpeedDelClick);
    disconnect(SpeedButton2, &QPushButton::clicked, nullptr, nullptr);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepForDet022::ConsultaClick);

    buildContactPanel();
}

TRepForDet022::~TRepForDet022()
{
    // If a second window has been built since, the pointer is that window's and must stay.
    if (RepForDet022 == this)
        RepForDet022 = nullptr;
}

void TRepForDet022::buildContactPanel()
{
    // The panel is a sibling of Tela1, not its child, so it can be raised over it; SPContatosClick
    // computes its position in the coordinates of this same parent.
    TelaContatos = new QFrame(Tela1->parentWidget());
    TelaContatos->setObjectName(QStringLiteral("TelaContatos"));
    TelaContatos->setFrameShape(QFrame::Box);
    TelaContatos->setAutoFillBackground(true);
    auto *grid = new QGridLayout(TelaContatos);
    Label27 = new QLabel(kContactsTitle, TelaContatos);
    Label27->setObjectName(QStringLiteral("Label27"));
    grid->addWidget(Label27, 0, 0, 1, 4);
    NomFor = panelEdit(TelaContatos, "NomFor", "NOME");
    Cargo = panelEdit(TelaContatos, "Cargo", "CARGO");
    Celular = panelEdit(TelaContatos, "Celular", "CELULAR");
    EmailFor = panelEdit(TelaContatos, "EmailFor", "EMAIL", LetterCase::Lower);
    TelFor = panelEdit(TelaContatos, "TelFor", "TELEFONE");
    Ramal = panelEdit(TelaContatos, "Ramal", "RAMAL");
    Observacao = panelEdit(TelaContatos, "Observacao", "OBSERVACAO");
    DiaMesAni = panelEdit(TelaContatos, "DiaMesAni", "DIAMESANI", LetterCase::AsTyped);
    DiaMesAni->setInputMask(QStringLiteral("99/99;_"));
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Nome", NomFor},     {"Cargo", Cargo}, {"Celular", Celular},    {"Email", EmailFor},
        {"Telefone", TelFor}, {"Ramal", Ramal}, {"Observação", Observacao}, {"Aniversário (dia/mês)", DiaMesAni},
    };
    int row = 1;
    for (const auto &[caption, field] : rows) {
        const int column = ((row - 1) % 2) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(caption), TelaContatos), 1 + (row - 1) / 2, column);
        grid->addWidget(field, 1 + (row - 1) / 2, column + 1);
        ++row;
    }
    BitBtn2Contato = new QPushButton(QStringLiteral("GRAVA"), TelaContatos);
    BitBtn2Contato->setObjectName(QStringLiteral("BitBtn2"));
    SpeedButton1Contato = new QPushButton(QStringLiteral("Exclue"), TelaContatos);
    SpeedButton1Contato->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton4Contato = new QPushButton(QStringLiteral("Cancela alteraçao"), TelaContatos);
    SpeedButton4Contato->setObjectName(QStringLiteral("SpeedButton4"));
    RetFor = new QPushButton(QStringLiteral("Retorna"), TelaContatos);
    RetFor->setObjectName(QStringLiteral("RetFor"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn2Contato, SpeedButton1Contato, SpeedButton4Contato, RetFor})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 4);
    DBGridItem = new QTableView(TelaContatos);
    DBGridItem->setObjectName(QStringLiteral("DBGridItem"));
    DBGridItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model reads the query that ManufacturerContacts::list reopens, so its row numbers match
    // QContatos rows only after a reload.
    m_contactsModel = new QueryModel(dm().QContatos,
                                     {colunaGrade("NOME", QStringLiteral("Nome")),
                                      colunaGrade("CARGO", QStringLiteral("Cargo")),
                                      colunaGrade("TELEFONE", QStringLiteral("Telefone")),
                                      colunaGrade("RAMAL", QStringLiteral("Ramal")),
                                      colunaGrade("CELULAR", QStringLiteral("Celular")),
                                      colunaGrade("EMAIL", QStringLiteral("Email"))},
                                     this);
    DBGridItem->setModel(m_contactsModel);
    grid->addWidget(DBGridItem, 6, 0, 1, 4);
    TelaContatos->hide();
    resetContactPanel();

    connect(BitBtn2Contato, &QPushButton::clicked, this, &TRepForDet022::GravaContatoClick);
    connect(SpeedButton1Contato, &QPushButton::clicked, this, &TRepForDet022::ExcluiContatoClick);
    connect(SpeedButton4Contato, &QPushButton::clicked, this, &TRepForDet022::CancelaContatoClick);
    connect(RetFor, &QPushButton::clicked, this, &TRepForDet022::RetForClick);
    connect(DBGridItem, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // The query has to stand on the clicked row first, since DBGridItemCellClick reads
        // whatever row is current.
        dm().QContatos.moveTo(index.row());
        DBGridItemCellClick();
    });
    // With a mask set, Qt emits this signal only for a complete text. An incomplete birthday such
    // as "12/" is caught when GravaContatoClick calls DiaMesAniExit itself.
    connect(DiaMesAni, &QLineEdit::editingFinished, this, [this] { DiaMesAniExit(); });

    // Enter moves on; Esc walks back, and in the first field closes the panel.
    FieldKeySettings first;
    // No key2 is given to the panel's handlers, so an Esc typed here is not recorded as the
    // window's last key, which CodigoExit takes as a wish to close.
    first.esc = [this] { RetForClick(); };
    installFieldKeys(NomFor, first);
    const std::pair<QLineEdit *, QLineEdit *> back[] = {{Cargo, NomFor},      {Celular, Cargo},  {EmailFor, Celular},
                                                        {TelFor, EmailFor},   {Ramal, TelFor},   {Observacao, Ramal},
                                                        {DiaMesAni, Observacao}};
    for (const auto &[field, target] : back)
        installFieldKeys(field, TeclasCampo::EscVoltaEnterAvanca, target);
    for (QLineEdit *e : {NomFor, Cargo, Celular, EmailFor, TelFor, Ramal, Observacao, DiaMesAni})
        installFocusColours(e);
}

// Returns the panel to insert mode: with TipOpe at 0 the next GRAVA adds a contact instead of
// changing the one shown before.
void TRepForDet022::resetContactPanel()
{
    TipOpe = 0;
    for (QLineEdit *e : {NomFor, Cargo, Celular, EmailFor, TelFor, Ramal})
        e->clear();
    // The remark and the birthday keep their text for the next contact, as typed.
    for (QLineEdit *e : {NomFor, Cargo, Celular, EmailFor, TelFor, Ramal, Observacao, DiaMesAni})
        forgetStoredValue(e);
    Label27->setText(kContactsTitle);
    Label27->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
}

// Returns false in every case, so that callers with a bool result can refuse and return in one
// statement. Cod goes back to 0, so no loaded record remains selected.
bool TRepForDet022::refuseReserved()
{
    Cod = 0;
    voltaPara(Codigo);
    aviso(kReserved);
    return false;
}

// Resets what depends on the previous record. The delete button may still show the last group
// caption of a finished deletion, as SpeedDelClick restores the text only after a failure.
void TRepForDet022::codigoEntered()
{
    SPContatos->hide();
    SpeedDel->setEnabled(true);
    SpeedDel->setText(QStringLiteral("EXCLUE"));
    Estado->setChecked(false);
}

void TRepForDet022::limpaExtras()
{
    Estado->setChecked(false);
    forgetStoredValue(Estado);
}

// Decides what the code field stands for on leaving it: Esc closes the window, empty or 0 starts a
// new record shown as INC, 1 is refused, and another number must lead to a row.
void TRepForDet022::CodigoExit()
{
    if (Key2 == QChar(27)) {
        close();
        return;
    }
    // INC is the mark this method writes for a new record; clearing it makes a second pass through
    // the field end in the same branch.
    if (Codigo->text() == QLatin1String("INC"))
        Codigo->clear();
    const std::optional<int> code = codeOf(Codigo->text());
    // An empty optional equals neither 0 nor 1, so a text without a code passes both tests and
    // ends in the missing-record notice.
    if (Codigo->text().trimmed().isEmpty() || code == 0) {
        Cod = 0;
        Codigo->setText(QStringLiteral("INC"));
        return;
    }
    if (code == 1) {
        refuseReserved();
        return;
    }
    bool found = false;
    if (code) {
        Cod = *code;
        try {
            found = localizaCodigo();
        } catch (const DbError &) {
        }
    }
    showQuery();
    // carregaLinha is reached only when the row was found. Setting Cod back to 0 drops the code
    // assigned before the search.
    if (!found || !carregaLinha()) {
        Cod = 0;
        voltaPara(Codigo);
        aviso(codeMissingNotice(QStringLiteral("Registro Inexiste")));
        return;
    }
    registroCarregado();
}

// Shows the query's current row, adding to the base class the postal code and the Estado switch,
// which are read and stored outside the list of campos.
bool TRepForDet022::carregaLinha()
{
    try {
        // Tests the row the query stands on, not the typed code.
        if (query().asInteger(QStringLiteral("CODIGO")) == 1)
            return refuseReserved();
    } catch (const DbError &) {
        return false;
    }
    // Empty means that the column could not be read; a NULL that was read is a value and is kept
    // as such for storing.
    std::optional<QVariant> cep;
    try {
        cep = query().value(QStringLiteral("CEP"));
    } catch (const DbError &) {
    }
    if (!CadastroPadrao::carregaLinha())
        return false;
    // Left as shown, the postal code and the switch store what the row holds.
    if (cep) {
        setTexto(QStringLiteral("Cep"), SharedQuery::textOf(*cep));
        keepStoredValue(campo(QStringLiteral("Cep")), *cep);
    }
    QVariant estado;
    try {
        estado = query().value(QStringLiteral("ESTADO"));
    } catch (const DbError &) {
    }
    // A NULL or unreadable ESTADO converts to 0 and leaves the box unticked; 1 marks a deactivated
    // manufacturer.
    Estado->setChecked(estado.toInt() == 1);
    keepStoredValue(Estado, estado);
    return true;
}

void TRepForDet022::registroCarregado()
{
    // Refreshes ParEmp for the loaded code; a failed read goes to guarded instead of ending the
    // loading.
    guarded([this] { ParEmp = readManufacturerFlags(dm(), Cod); });
}

bool TRepForDet022::confereExtras()
{
    // Cod and the visible text can differ, for instance when the code was retyped after loading,
    // so either one being 1 is enough to refuse.
    if (Cod == 1 || codeOf(Codigo->text()) == 1)
        return refuseReserved();
    return true;
}

QVariantMap TRepForDet022::valoresExtras() const
{
    // A change writes only what the window shows; the other columns keep their values.
    QVariantMap values = Cod == 0 ? newManufacturerDefaults() : QVariantMap();
    values.insert(QStringLiteral("ESTADO"), storedValueOf(Estado, Estado->isChecked() ? 1 : 0));
    // The Cep field has no column of its own in parametros022, so it is stored only through this
    // entry. A postal code typed over goes through storedPostalCode; an untouched one goes back as
    // it was read.
    values.insert(QStringLiteral("CEP"),
                  storedValueOf(campo(QStringLiteral("Cep")), storedPostalCode(texto(QStringLiteral("Cep")))));
    return values;
}

void TRepForDet022::campoEntered(QWidget *field)
{
    static const QStringList showsContacts{QStringLiteral("Nome")};
    if (showsContacts.contains(field->objectName()))
        SPContatos->show();
}

// Empties the fields, lets the user pick in the lookup and loads the row the query is left on. If
// nothing can be selected, the focus returns to the code.
void TRepForDet022::ConsultaClick()
{
    limpaCampos(false);
    openWindow(23, {{QStringLiteral("Todas"), 1}});
    showQuery();
    if (!selecionaAtual(primeiroCampo()))
        voltaPara(Codigo);
}

void TRepForDet022::SpeedDelClick()
{
    if (askQuestion(manufacturerDeletionQuestion(), true) != Answer::Yes) {
        Codigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<int> code = codeOf(Codigo->text());
    // Checked here before the button changes; ManufacturerDeletion::run refuses the same codes
    // with an exception.
    if (!code || *code <= 1) {
        refuseReserved();
        return;
    }
    SpeedDel->setEnabled(false);
    ManufacturerDeletion deletion(dm());
    // The whole deletion runs inside one call, so each caption is painted at once; otherwise the
    // user would not see the progress.
    deletion.groupStarted = [this](const QString &caption) {
        SpeedDel->setText(caption);
        repaintKeepingInput();
    };
    // A commit cut short once both databases accepted the deletion keeps it: its message says
    // when the rest is finished.
    QString cutShort;
    // Two kinds of failure are told apart. A commit cut short is caught inside, so done stays true
    // and its message replaces the success notice; other errors are thrown on to guarded, which
    // makes done false.
    const bool done = guarded([&] {
        try {
            deletion.run(*code);
        } catch (const DbError &error) {
            if (!error.isCommitCutShort())
                throw;
            cutShort = error.message();
        }
    });
    SpeedDel->setEnabled(true);
    if (!done) {
        SpeedDel->setText(QStringLiteral("EXCLUE"));
        aviso(QStringLiteral("EXCLUSÃO NÃO FEITA: NADA FOI ALTERADO"));
        return;
    }
    // Guarded on its own: the deletion is already committed, so trouble in rereading the list must
    // not suppress the notice about it.
    guarded([this] { store().open(cadastro().rereadSql, true); });
    showQuery();
    aviso(cutShort.isEmpty() ? manufacturerDeletedNotice() : cutShort);
}

void TRepForDet022::SPContatosClick()
{
    const std::optional<int> code = codeOf(Codigo->text());
    // Contacts are filed under the manufacturer's code, so without a code above 1 there is nothing
    // to list or add to.
    if (!code || *code <= 1) {
        voltaPara(Codigo);
        aviso(QStringLiteral("NÃO HÁ FORNECEDOR "));
        return;
    }
    guarded([&] { ManufacturerContacts(dm(), *code).list(); });
    m_contactsModel->reload();
    resetContactPanel();
    // Places the panel 30 pixels above the Email field but not above the parent's top edge: a
    // field at y 120 gives 90, one at y 20 gives 0. The width works alike: Tela1 at 900 gives 870,
    // at 600 the minimum of 700.
    TelaContatos->move(15, std::max(0, campo(QStringLiteral("Email"))->mapTo(Tela1->parentWidget(), QPoint()).y() - 30));
    TelaContatos->resize(std::max(700, Tela1->width() - 30), 420);
    TelaContatos->show();
    TelaContatos->raise();
    NomFor->setFocus(Qt::OtherFocusReason);
}

// Puts the current contact into the panel and switches it to change mode. Id and TipOpe are what
// GravaContatoClick goes by later, even if the query has moved by then.
void TRepForDet022::DBGridItemCellClick()
{
    const SharedQuery &q = dm().QContatos;
    if (!q.hasCurrentRow()) {
        aviso(QStringLiteral("NÃO HÁ REGISTRO PARA ALTERAR"));
        NomFor->setFocus(Qt::OtherFocusReason);
        return;
    }
    Id = q.value(QStringLiteral("CODIGO")).toInt();
    Label27->setText(QStringLiteral("A L T E R A N D O "));
    Label27->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    TipOpe = 1;
    // Left as shown, each field stores what the row holds, the mark of an empty text included.
    const std::pair<QLineEdit *, const char *> fields[] = {
        {NomFor, "NOME"},    {Cargo, "CARGO"}, {Celular, "CELULAR"},       {EmailFor, "EMAIL"},
        {TelFor, "TELEFONE"}, {Ramal, "RAMAL"}, {Observacao, "OBSERVACAO"},
    };
    for (const auto &[field, column] : fields) {
        const QVariant value = q.value(QLatin1String(column));
        // NULL is shown as an empty field.
        showStoredText(field, value.isNull() ? QString() : SharedQuery::textOf(value));
    }
    DiaMesAni->setText(q.asString(QStringLiteral("DIAMESANI")));
    keepStoredValue(DiaMesAni, q.value(QStringLiteral("DIAMESANI")));
    NomFor->setFocus(Qt::OtherFocusReason);
}

// Replaces an invalid birthday with "00/00", which validBirthday accepts, so a second attempt to
// save gets through if the user leaves it so.
bool TRepForDet022::DiaMesAniExit()
{
    if (validBirthday(DiaMesAni->text()))
        return true;
    DiaMesAni->setText(QStringLiteral("00/00"));
    DiaMesAni->setFocus(Qt::OtherFocusReason);
    aviso(QStringLiteral("MES DIA DE ANIVERSÁRIO INVÁLIDO!!"));
    return false;
}

// Saves the panel as a new or a changed contact, then lists the contacts again. The panel is
// cleared only when a row was written, so typed text survives a failure.
void TRepForDet022::GravaContatoClick()
{
    if (!DiaMesAniExit())
        return;
    const std::optional<int> code = codeOf(Codigo->text());
    if (!code || *code <= 1)
        return;
    // Typed, a field is written as it shows, an empty one empty; left as a contact showed it, as it was read.
    auto text = [](const QLineEdit *field) { return storedTextOf(field, QStringLiteral("")); };
    // The values are matched by position with ContatoFornecedor, where Telefone and Ramal come
    // before Celular, unlike the order on the panel. A swap would still compile, as all members
    // are strings.
    const ContatoFornecedor contact{text(NomFor),   text(Cargo),    text(TelFor),    text(Ramal),
                                    text(Celular), text(EmailFor), text(DiaMesAni), text(Observacao)};
    ManufacturerContacts contacts(dm(), *code);
    bool written = false;
    // ran tells whether the statement went through, written whether it reached a row. A change
    // that matches no row gives true and false, and leads to its own message below.
    const bool ran = guarded([&] {
        if (TipOpe == 1) {
            written = contacts.change(Id, contact);
        } else {
            Id = contacts.add(contact);
            written = true;
        }
    });
    // Done after a failed write too, so the grid shows the contacts as they are now stored.
    guarded([&] { contacts.list(); });
    m_contactsModel->reload();
    if (written)
        resetContactPanel();
    else if (ran)
        aviso(noRowChangedMessage(Id)); // another computer deleted the contact: the panel keeps what was typed
    NomFor->setFocus(Qt::OtherFocusReason);
}

// Removes the contact on which QContatos stands, which need not be the one in Id. As list ends on
// the last row, that row is the one removed when no other was clicked.
void TRepForDet022::ExcluiContatoClick()
{
    const SharedQuery &q = dm().QContatos;
    const int id = q.hasCurrentRow() ? q.value(QStringLiteral("CODIGO")).toInt() : 0;
    const std::optional<int> code = codeOf(Codigo->text());
    // Zero stands for a list without a current row.
    if (id == 0 || !code)
        return;
    ManufacturerContacts contacts(dm(), *code);
    bool removed = false;
    if (!guarded([&] { removed = contacts.remove(id); }))
        return;
    resetContactPanel();
    guarded([&] { contacts.list(); });
    m_contactsModel->reload();
    // A remove that matched no row is not an error; the contact was gone already, and the list has
    // been refreshed by now.
    aviso(removed ? QStringLiteral("Registro Excluído") : noRowRemovedMessage(id));
}

// Drops the change in progress without touching the database; the next GRAVA adds a new contact.
void TRepForDet022::CancelaContatoClick()
{
    resetContactPanel();
    NomFor->setFocus(Qt::OtherFocusReason);
}

// Closes the panel, for the Retorna button and for Esc in the panel's first field. The focus goes
// to Nome, where the contacts button is shown again.
void TRepForDet022::RetForClick()
{
    TelaContatos->hide();
    resetContactPanel();
    campo(QStringLiteral("Nome"))->setFocus(Qt::OtherFocusReason);
}

} // namespace repquib
