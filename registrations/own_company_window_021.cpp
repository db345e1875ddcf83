/*
 * Lets the user edit the own company and the switches of this computer. Controls are created in
 * code and registered by object name, and loading, saving and the key handling find them again
 * through those names. CarregaRegistros reads the data into m_company and shows it; Grava1Click
 * builds a new OwnCompany from m_company and the controls, saves it and reloads. The computer's
 * switches take another path and are stored as soon as they are clicked. Leaving the password
 * fields triggers checks through eventFilter, guided by m_hasPassword, the last key in Key2 and
 * m_loading.
 */
#include "registrations/own_company_window_021.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "registrations/field_keys.h"
#include "ui/template/column_edit.h"
#include "ui/template/empty_mark.h"
#include "ui/template/focus_reason.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QStackedWidget>

#include <algorithm>

namespace repquib {

TRepForDet021 *RepForDet021 = nullptr;

namespace {

TemplateParameters parametros()
{
    TemplateParameters p;
    p.title = QStringLiteral("Cadastra a distribuidora - 021");
    p.registeredName = QStringLiteral("RepForDet021");
    p.companion = QStringLiteral("RepForDet020");
    return p;
}

// Position is meaning here: index i is cast to ComputerFlags::Box when the boxes are built and
// loaded. Names and captions must keep the same order as each other and as that enum.
const char *const kComputerBoxNames[ComputerFlags::kBoxCount] = {
    "Preposto", "Cnpj", "AviPed", "Aviso", "FecPed", "OrcPorPro", "Ani", "VenCli", "Touch", "EnvPed"};
const char *const kComputerCaptions[ComputerFlags::kBoxCount] = {
    "Sou um  preposto",
    "Gravar clientes sómente com cnpj válido",
    "Recebe aviso da entrada dos pedidos",
    "Não quero aviso sobre cópia de segurança",
    "Desejo que feche o AVISO DE PEDIDOS",
    "Orçamento com lançamento tela por produtos",
    "Recebe aviso de aniversário",
    "Sómente vend. associado ao cliente",
    "Não quero trabalhar com touchscreen",
    "No envio dos pedidos, não considerar a data de program."};

// The same rule of position holds for ManufacturerFlags::Box, and here a shifted entry would also
// be saved under the wrong switch. The names are keys in m_boxes too, so they must differ from the
// name of every other check box in the window.
const char *const kManufacturerBoxNames[ManufacturerFlags::kBoxCount] = {
    "ConPgt", "ForPgt", "Ord",    "NumCli", "ProAll",    "Ven",    "OrdDes", "CasaDecimalValor",
    "BaiEst", "ConPag", "SemIpiST", "Redespache", "IpiMon", "QtdEst", "DatPro", "TabPre",
    "ConDat", "DatEntVal", "EscCol", "Pro", "PrzTab", "Fat", "EmpEst", "LanModCor"};
const char *const kManufacturerCaptions[ManufacturerFlags::kBoxCount] = {
    "Avise se nao preenchi a condição de pgto.",
    "Avise se nao preenchi transp/prev.entrega",
    "Os pedidos fiquem em ordem de código",
    "Apres.o cód.do cliente no sistema e o da fábrica ",
    "Trabalhar com todos os produtos cadastrados",
    "Não quero que apareça o  vendedor nos pedidos",
    "Os pedidos fiquem em ordem de descrição",
    "Com 4 casas decimais nos  valores dos pedidos  ",
    "Fazer a baixa de estoque automaticamente",
    "Usar condiçoes de pagamentos pré-cadastradas",
    "Não quero que o IPI e ST modifique o Valor Líquido",
    "Trabalhar com redespache  para esta representada",
    "Que o ipi seja  agregado em valores monetários",
    "Não quero que o estoque altere os pedidos",
    "Que a  data de previsao de entrega seja tomada como programação",
    "Seja obrigado ao usuário escolher uma tab/preço",
    "Não permitir se mude a data do pedido",
    "A data de previsão de entrega seja uma data válida",
    "Obrigue o usuário escolher uma coleção",
    "Não seja permitido o cadastramento de prod.com cód.iguais",
    "Que o prazo médio seja tomado como tabela de preço",
    "Ao faturar, o sistema acesse pelo pedido da representada",
    "Esta empresa trabalha com estoque",
    "No lançamento por modelo/cores, carregue em ordem alfabética"};

// Accepts a comma or a point as decimal sign: "12,50" becomes 12.5. An empty text, or one that is
// not a number, gives 0.
double decimalOf(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Writes two decimals with a comma and no thousands separator, a form decimalOf can read back:
// 12.5 becomes "12,50".
QString decimalText(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Only the controls are made here. They stay without data until pointA loads the record.
TRepForDet021::TRepForDet021(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, parametros(), parent)
{
    RepForDet021 = this;
    setWindowTitle(QStringLiteral("Cadastra a distribuidora"));
    buildPages();
}

TRepForDet021::~TRepForDet021()
{
    // If another window of the class was created in the meantime, the pointer belongs to that one
    // and must stay.
    if (RepForDet021 == this)
        RepForDet021 = nullptr;
}

// Needs all edits to exist, since it finds them by name. CGC and Cep are not in the list: their
// input masks already fix the length.
void TRepForDet021::limitTextFields()
{
    // The company's row of USUARIO; the picture folder lives only in its row of REPRES.
    static const std::pair<const char *, const char *> usuario[] = {
        {"Nome", "NOME"},         {"NomeFantasia", "NOMEFANTASIA"}, {"Obs", "OBS"},       {"Ie", "IE"},
        {"Web", "WEB"},           {"Email", "EMAIL"},               {"Contato", "CONTATO"}, {"Telefone", "TELEFONE"},
        {"Celular", "CELULAR"},   {"Fax", "FAX"},                   {"Endereco", "ENDERECO"}, {"Bairro", "BAIRRO"},
        {"Cidade", "CIDADE"},     {"Uf", "UF"},                     {"EmailVen", "EMAILVEN"},
        {"PastaRecEnvPed", "PASTARECENVPED"}, {"PastaReplica", "PASTAREPLICA"},
    };
    for (const auto &[name, column] : usuario)
        limitToColumn(field(QLatin1String(name)), QStringLiteral("USUARIO"), QLatin1String(column));
    limitToColumn(field(QStringLiteral("DirFig")), QStringLiteral("REPRES"), QStringLiteral("DIRFIG"));
}

QLineEdit *TRepForDet021::addEdit(QFormLayout *form, const char *name, const QString &caption, int maxLength,
                                  int letters)
{
    // The form must already be attached to a widget, directly or through a parent layout.
    // Otherwise parentWidget returns null and the edit is created without a parent.
    auto *e = new QLineEdit(form->parentWidget());
    e->setObjectName(QString::fromLatin1(name));
    // A length of 0 sets no limit here; for the fields named in limitTextFields the limit then
    // comes from the database column.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (letters != 0) {
        // A positive letters value forces capitals, a negative one small letters, and 0 leaves the
        // text as typed. textEdited is emitted for typing only, not for setText, so loaded texts
        // keep their case and the setText below does not call this handler again.
        connect(e, &QLineEdit::textEdited, e, [e, letters](const QString &text) {
            const QString cased = letters > 0 ? text.toUpper() : text.toLower();
            if (cased != text) {
                // setText moves the cursor to the end. Without restoring the position, correcting
                // a letter in the middle of a word would throw the user to its end.
                const int at = e->cursorPosition();
                e->setText(cased);
                e->setCursorPosition(at);
            }
        });
    }
    form->addRow(caption, e);
    m_edits.insert(e->objectName(), e);
    return e;
}

// The index of an item is the number that gets stored, so the order of items is part of the data
// format. New entries belong at the end; inserting one earlier would change the meaning of rows
// already saved.
QComboBox *TRepForDet021::addGroup(QFormLayout *form, const char *name, const QString &caption,
                                   const QStringList &items)
{
    auto *c = new QComboBox(form->parentWidget());
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // Some captions are very long. Sizing by a minimum of 24 characters keeps them from stretching
    // the page.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(24);
    form->addRow(caption, c);
    m_groups.insert(c->objectName(), c);
    return c;
}

// The layout must already sit on a widget, because that widget becomes the parent of the box.
QCheckBox *TRepForDet021::addBox(QLayout *layout, const char *name, const QString &caption)
{
    auto *b = new QCheckBox(caption, layout->parentWidget());
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    m_boxes.insert(b->objectName(), b);
    return b;
}

void TRepForDet021::buildPages()
{
    // The two pages side by side in a scroll box, as wide as they need.
    auto *outer = new QHBoxLayout(Tela1);
    auto *scrollBox = new QScrollArea(Tela1);
    m_pages = scrollBox;
    scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox->setWidgetResizable(true);
    scrollBox->setFrameShape(QFrame::NoFrame);
    // Asks for 1220 by 700 but stays inside the screen: with 1024 by 768 available it becomes 964
    // by 568, and the rest is reached by scrolling.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    scrollBox->setMinimumSize(std::min(1220, screen.width() - 60), std::min(700, screen.height() - 200));
    auto *pages = new QWidget(scrollBox);
    // The stack has to exist before buildPanels runs, which creates its panels inside it.
    Paginas = new QStackedWidget(pages);
    auto *page1 = buildPage1();
    auto *page2 = buildPage2();
    page1->setParent(pages);
    page2->setParent(pages);
    auto *row = new QHBoxLayout(pages);
    row->addWidget(page1, 1);
    row->addWidget(Paginas, 1);
    scrollBox->setWidget(pages);
    outer->addWidget(scrollBox);
    // Page 2 goes in first and so gets index 0. The four panels of buildPanels follow as 1 to 4,
    // the numbers used by the footer buttons and by the return to page 2.
    Paginas->addWidget(page2);
    buildPanels();
    // Has to follow buildPanels, where the two folder fields for orders and replica are created.
    limitTextFields();

    auto *footer = static_cast<QHBoxLayout *>(TelaRodaPe->layout());
    const std::pair<const char *, const char *> buttons[] = {
        {"ChamaPedFor", "Conf.Tipo form./ipi/Cons,"}, {"ChamaConf", "Configuração"},
        {"ChamaCom", "Comissão"}, {"Panel1", "Observação"}};
    // Counting starts at 1 because index 0 is page 2. The order of the buttons must match the
    // order in which buildPanels adds its panels: report type, settings, commission, notes.
    int index = 1;
    for (const auto &[name, caption] : buttons) {
        auto *b = new QPushButton(QString::fromUtf8(caption), TelaRodaPe);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        footer->addWidget(b);
        // index is captured by value, so each button keeps its own number although the variable
        // goes on counting.
        connect(b, &QPushButton::clicked, this, [this, index] {
            Paginas->setCurrentIndex(index);
            Pag2->setChecked(true);
            // The stack is the right half of the scroll box. On a narrow screen the panel would
            // open out of sight without this.
            m_pages->horizontalScrollBar()->setValue(m_pages->horizontalScrollBar()->maximum());
            if (index == 1)
                field(QStringLiteral("PercIpi"))->setFocus(Qt::OtherFocusReason);
        });
        ++index;
    }
    buildPageButtons();
    // Comes last because it looks up fields from all pages and walks through the whole of m_edits.
    installKeys();
}

void TRepForDet021::buildPageButtons()
{
    auto *top = static_cast<QBoxLayout *>(TelaTop->layout());
    Pag1 = new QRadioButton(QStringLiteral("Página 1"), TelaTop);
    Pag2 = new QRadioButton(QStringLiteral("Página 2"), TelaTop);
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2->setObjectName(QStringLiteral("Pag2"));
    for (QRadioButton *page : {Pag1, Pag2}) {
        page->setStyleSheet(QStringLiteral("color: white;"));
        // The buttons take no focus themselves; Pag1Click and Pag2Click decide where it goes.
        page->setFocusPolicy(Qt::NoFocus);
        // Makes Qt send HoverEnter events to the button, which eventFilter uses to change page
        // when the mouse merely passes over it.
        page->setAttribute(Qt::WA_Hover);
        page->installEventFilter(this);
        // The position of TouchKeyboard1 is looked up again for each button, so both land before
        // it, with Pag1 ahead of Pag2.
        top->insertWidget(top->indexOf(TouchKeyboard1), page);
    }
    Pag1->setChecked(true);
    connect(Pag1, &QRadioButton::clicked, this, &TRepForDet021::Pag1Click);
    connect(Pag2, &QRadioButton::clicked, this, &TRepForDet021::Pag2Click);
}

void TRepForDet021::installKeys()
{
    // Esc walks back through page 1; Esc in Nome closes the window.
    const char *const chain[] = {"Nome",     "NomeFantasia", "Obs",      "Ie",     "CGC",    "Web",
                                 "Email",    "Contato",      "Telefone", "Celular", "Fax",   "Endereco",
                                 "Bairro",   "Cidade",       "Uf",       "Cep",    "Senha", "SenhaConfirma",
                                 "EmailVen"};
    FieldKeySettings nome;
    nome.esc = [this] { close(); };
    nome.key2 = &Key2;
    installFieldKeys(field(QStringLiteral("Nome")), nome);
    // Starts at 1 because Nome has no field before it and was handled above. Each other field goes
    // back to its neighbour in the chain, so the order of the array is the order of the walk.
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QLineEdit *e = field(QLatin1String(chain[i]));
        FieldKeySettings s;
        const QString back = QLatin1String(chain[i - 1]);
        // SenhaConfirma is hidden most of the time and cannot take the focus then. Esc in EmailVen
        // therefore skips it and lands in Senha.
        s.esc = [this, back] {
            const QString target =
                back == QLatin1String("SenhaConfirma") && !SenhaConfirma->isVisible() ? QStringLiteral("Senha") : back;
            field(target)->setFocus(Qt::OtherFocusReason);
        };
        // The exits of these two fields read Key2 to tell whether the user left with Esc, so their
        // key handling must be given its address.
        if (e == Senha || e == SenhaConfirma)
            s.key2 = &Key2;
        installFieldKeys(e, s);
    }
    const char *const panel[] = {"PercIpi", "PastaRecEnvPed", "PastaReplica"};
    // Going back leads from PastaReplica to PastaRecEnvPed and from there to PercIpi. PercIpi
    // serves only as a target in this loop.
    for (std::size_t i = 1; i < std::size(panel); ++i)
        installFieldKeys(field(QLatin1String(panel[i])), TeclasCampo::EscVoltaEnterAvanca,
                         field(QLatin1String(panel[i - 1])));
    // The port and the days: digits only.
    for (const char *digits : {"PorNoSer", "NumDiaDes"})
        installFieldKeys(field(QLatin1String(digits)), TeclasCampo::SoDigitos, nullptr);
    for (QLineEdit *e : m_edits)
        installFocusColours(e);
    // eventFilter needs the focus events of these three: the password fields for their exit
    // checks, PorNoSer to reset Key2. For SenhaConfirma it also follows showing and hiding.
    for (QLineEdit *e : {Senha, SenhaConfirma, field(QStringLiteral("PorNoSer"))})
        e->installEventFilter(this);
}

void TRepForDet021::Pag1Click()
{
    // A call from the hover handling comes without a click, so the button has to be checked here.
    Pag1->setChecked(true);
    m_pages->horizontalScrollBar()->setValue(0);
    field(QStringLiteral("Nome"))->setFocus(Qt::OtherFocusReason);
}

void TRepForDet021::Pag2Click()
{
    Pag2->setChecked(true);
    m_pages->horizontalScrollBar()->setValue(m_pages->horizontalScrollBar()->maximum());
    // Focus goes to the logo button, the first control of page 2.
    Man->setFocus(Qt::OtherFocusReason);
}

// Brings up the field for the old password when one is stored. This happens even if Senha was left
// empty; SenhaConfirmaExit then lets the user pass without checking. Character 27 is Esc, which
// means the user is walking back and should not be held up.
void TRepForDet021::SenhaExit()
{
    if (Key2 == QChar(27) || !m_hasPassword)
        return;
    SenhaConfirma->show();
    SenhaConfirma->setFocus(Qt::OtherFocusReason);
}

// Returns false when the user is held in the field, true when it may be left. After Esc the focus
// is not touched, since the key handling has already chosen the target.
bool TRepForDet021::SenhaConfirmaExit()
{
    if (Key2 == QChar(27))
        return true;
    QLineEdit *next = field(QStringLiteral("EmailVen"));
    bool matches = true;
    // The old password is compared only if it would really be replaced. With Senha empty, whatever
    // was typed here is ignored and the focus moves on to EmailVen.
    if (m_hasPassword && !Senha->text().isEmpty()) {
        try {
            matches = OwnCompanyStore(dm()).generalPasswordMatches(SenhaConfirma->text());
        } catch (const DbError &e) {
            MostraMensagem(e.message());
            // A password that could not be read counts as not matching, so the user stays in the
            // field.
            matches = false;
        }
    }
    if (!matches) {
        SenhaConfirma->show();
        SenhaConfirma->setFocus(Qt::OtherFocusReason);
        MostraMensagem(QStringLiteral("A senha anterior nao bate"));
        return false;
    }
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TRepForDet021::eventFilter(QObject *watched, QEvent *event)
{
    // The isChecked tests make hovering over the current page's button do nothing. Without them
    // the focus would jump to Nome or the logo button each time the mouse crossed it.
    if ((watched == Pag1 || watched == Pag2) && event->type() == QEvent::HoverEnter) {
        if (watched == Pag1 && !Pag1->isChecked())
            Pag1Click();
        else if (watched == Pag2 && !Pag2->isChecked())
            Pag2Click();
    } else if (event->type() == QEvent::FocusOut && !m_loading) {
        // Leaving for another window (a message, a dialog) is no exit of the field.
        if (userMovedFocus(event)) {
            // The exit is put off until the event loop runs again. SenhaExit and SenhaConfirmaExit
            // move the focus, and doing so in the middle of a FocusOut would interfere with the
            // change still going on.
            if (watched == Senha)
                QTimer::singleShot(0, this, [this] { SenhaExit(); });
            else if (watched == SenhaConfirma && SenhaConfirma->isVisible())
                QTimer::singleShot(0, this, [this] { SenhaConfirmaExit(); });
        }
    } else if (watched == SenhaConfirma && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        // Keeps the caption in step with its field, so no code that shows or hides SenhaConfirma
        // has to care about the label. The ToParent events come from show and hide on the field
        // itself, not from the window being opened or closed.
        if (m_confirmaLabel)
            m_confirmaLabel->setVisible(event->type() == QEvent::ShowToParent);
    } else if (event->type() == QEvent::FocusIn && watched == field(QStringLiteral("PorNoSer"))) {
        // Drops the last recorded key. An Esc pressed earlier would otherwise make a later exit
        // from a password field look like a step back and skip its check.
        Key2 = QChar();
    }
    // The event is always passed on to the base class; the branches above only add to its
    // handling.
    return TelaPadrao::eventFilter(watched, event);
}

// The names given here are the keys used by limitTextFields, installKeys, toControls and
// fromControls. A field renamed in one place only would no longer be found in the others.
QWidget *TRepForDet021::buildPage1()
{
    auto *page = new QGroupBox(Tela1);
    page->setObjectName(QStringLiteral("Tela1Pagina"));
    auto *form = new QFormLayout(page);
    addEdit(form, "Nome", QStringLiteral("Nome"), 0);
    addEdit(form, "NomeFantasia", QStringLiteral("Nome Fantasia"), 0);
    addEdit(form, "Obs", QStringLiteral("Obs."), 0);
    addEdit(form, "Ie", QStringLiteral("Inscrição Estadual"), 0);
    // The mask allows digits only and shows "_" for open places. text() leaves out the blanks but
    // keeps the separators, so a field without digits reads "../-".
    addEdit(form, "CGC", QStringLiteral("C.N.P.J."), 0, 0)->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    addEdit(form, "Web", QStringLiteral("Site"), 0, -1);
    addEdit(form, "Email", QStringLiteral("Email"), 0, -1);
    addEdit(form, "Contato", QStringLiteral("Contato "), 0);
    addEdit(form, "Telefone", QStringLiteral("Telefone "), 0);
    addEdit(form, "Celular", QStringLiteral("Celular"), 0);
    addEdit(form, "Fax", QStringLiteral("Fax"), 0);
    addEdit(form, "Endereco", QStringLiteral("Rua,nr,apto,bloco"), 0);
    addEdit(form, "Bairro", QStringLiteral("Bairro"), 0);
    addEdit(form, "Cidade", QStringLiteral("Cidade"), 0);
    addEdit(form, "Uf", QStringLiteral("U.f."), 0);
    addEdit(form, "Cep", QStringLiteral("C.e.p."), 0, 0)->setInputMask(QStringLiteral("99999-999;_"));
    // Holds a new password only. The stored one is never shown, and an empty field on saving means
    // that it stays.
    Senha = addEdit(form, "Senha", QStringLiteral("Senha para acesso de dados remotos"), 20, 0);
    Senha->setEchoMode(QLineEdit::Password);
    // Despite its name this takes the old password, as the caption says, and not a repetition of
    // the new one. save receives it as oldPassword.
    SenhaConfirma = addEdit(form, "SenhaConfirma", QStringLiteral("Digite a senha antiga (enter permance a mesma)"), 20, 0);
    SenhaConfirma->setEchoMode(QLineEdit::Password);
    // The form created the label, so its pointer is fetched for eventFilter, which shows and hides
    // it together with the field.
    m_confirmaLabel = form->labelForField(SenhaConfirma);
    addEdit(form, "EmailVen", QStringLiteral("Email de recebimentos dos preposto"), 0, -1);
    // Shown and stored as NumPor; the field name and the struct name differ.
    addEdit(form, "PorNoSer", QStringLiteral("Porta do servidor"), 6, 0);
    addEdit(form, "DirFig", QStringLiteral("Pasta para  imagem"), 0, 0);
    Grava1 = new QPushButton(QStringLiteral("GRAVA"), page);
    Grava1->setObjectName(QStringLiteral("Grava1"));
    form->addRow(QString(), Grava1);
    connect(Grava1, &QPushButton::clicked, this, [this] { Grava1Click(); });
    return page;
}

QWidget *TRepForDet021::buildPage2()
{
    auto *page = new QGroupBox(Tela1);
    page->setObjectName(QStringLiteral("Tela2"));
    auto *layout = new QVBoxLayout(page);
    Man = new QPushButton(QStringLiteral("CLIQUE PARA SELECIONAR (logotipo EM JPG)"), page);
    Man->setObjectName(QStringLiteral("Man"));
    Logo = new QLabel(page);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setFixedHeight(90);
    Logo->setScaledContents(false);
    layout->addWidget(Man);
    layout->addWidget(Logo);
    connect(Man, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.JPG *.jpg"));
        // Closing the dialog without a choice and picking a file that is no readable picture end
        // in the same message, and the logo stays as it was.
        if (file.isEmpty() || !escolheLogo(file))
            MostraMensagem(QStringLiteral("Logo não selecinada"));
    });
    auto *form = new QFormLayout;
    // The form must join the page's layout before the first addGroup, because the helpers take the
    // parent widget from it.
    layout->addLayout(form);
    // Index 2 is the entry for the user's logo. escolheLogo selects it by that number, so the
    // order here must not change alone.
    addGroup(form, "Prior", QStringLiteral("Situação do cabeçlho do pedido"),
             {QStringLiteral("Deve aparecer a razão social"), QStringLiteral("Deve aparecer o Nome Fantasia"),
              QStringLiteral("Deve aparecer o Logottipo do Usuário"), QStringLiteral("Deve apresentar cabeçalho em branco")});
    addGroup(form, "Usuario", QStringLiteral("Tipo de Usuário"),
             {QStringLiteral("Representante"), QStringLiteral("Distribuidora")});
    addEdit(form, "NumDiaDes", QStringLiteral("Nr.dias prévia cons.cliente:"), 6, 0);
    for (int i = 0; i < ComputerFlags::kBoxCount; ++i) {
        QCheckBox *b = addBox(layout, kComputerBoxNames[i], QString::fromUtf8(kComputerCaptions[i]));
        computerBoxes[i] = b;
        const auto which = static_cast<ComputerFlags::Box>(i);
        // Stores the switch at once, independent of GRAVA. clicked is emitted only for a click by
        // the user and not for setChecked, so filling the boxes on loading writes nothing.
        connect(b, &QCheckBox::clicked, this, [this, which](bool checked) {
            try {
                storeComputerBox(this->dm(), which, checked);
            } catch (const DbError &e) {
                MostraMensagem(e.message());
            }
        });
    }
    // The box is hidden but still created: CarregaRegistros sets every entry of computerBoxes and
    // would meet a missing one otherwise.
    computerBoxes[ComputerFlags::FecPed]->hide();
    auto *grava = new QPushButton(QStringLiteral("GRAVA"), page);
    grava->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(grava);
    layout->addStretch();
    connect(grava, &QPushButton::clicked, this, [this] { Grava1Click(); });
    return page;
}

QWidget *TRepForDet021::buildPanels()
{
    // Each call appends a page to the stack, so the order of the four calls below fixes the
    // indexes 1 to 4 that the footer buttons open.
    auto closable = [this](const char *name, const QString &title) {
        auto *panel = new QGroupBox(title, Paginas);
        panel->setObjectName(QString::fromLatin1(name));
        Paginas->addWidget(panel);
        return panel;
    };
    // Both buttons return to page 2. GRAVA then saves the whole window and not just this panel;
    // Fecha saves nothing but leaves the changed controls as they are, so the next GRAVA from
    // anywhere stores them.
    auto finish = [this](QGroupBox *panel, QLayout *layout, const char *gravaName) {
        auto *row = new QHBoxLayout;
        auto *grava = new QPushButton(QStringLiteral("GRAVA"), panel);
        grava->setObjectName(QString::fromLatin1(gravaName));
        auto *fecha = new QPushButton(QStringLiteral("Fecha"), panel);
        row->addWidget(grava);
        row->addWidget(fecha);
        // The cast holds because all four calls pass the panel's QVBoxLayout.
        static_cast<QBoxLayout *>(layout)->addLayout(row);
        connect(grava, &QPushButton::clicked, this, [this] {
            Paginas->setCurrentIndex(0);
            Grava1Click();
        });
        connect(fecha, &QPushButton::clicked, this, [this] { Paginas->setCurrentIndex(0); });
    };

    // "TIPO RELATÓRIO DE PEDIDOS"
    QGroupBox *pedFor = closable("TelPedFor", QStringLiteral("TIPO RELATÓRIO DE PEDIDOS"));
    auto *v1 = new QVBoxLayout(pedFor);
    auto *f1 = new QFormLayout;
    v1->addLayout(f1);
    // The thirteen entries stand for the stored values 0 to 12. The fallback 6 used when loading
    // selects "Simples".
    addGroup(f1, "TipoRel", QStringLiteral("Tipo do relatório"),
             {QStringLiteral("Com grade tamanhos e cores - 10 Colunas de tamanhos"),
              QStringLiteral("3 Colunas (só código e quantidade"), QStringLiteral("Produtos sem cores, sem tamanhos (completo)"),
              QStringLiteral("Com grade tamanhos e cores na horizontal"), QStringLiteral("Cabeçalho gradeado peças"),
              QStringLiteral("Sem desconto multiplo no corpo"), QStringLiteral("Simples"), QStringLiteral("Oculta Descontos"),
              QStringLiteral("Simples Oculta Desconto"), QStringLiteral("Completo como controle da empresa"),
              QStringLiteral("Com grade taman. e cores 10 Col. sem desc.sem ipi"),
              QStringLiteral("Com grade taman. e cores 8 Col"), QStringLiteral("Padrão calçados com 8 col")});
    addEdit(f1, "PercIpi", QStringLiteral("Percentual de IPI"), 20, 0);
    addBox(v1, "Ipi", QStringLiteral("Percentual de ipi  para todos os prod."));
    addBox(v1, "IpiIncide", QStringLiteral("Ipi Não Incide no Cálculo do Pedido"));
    auto *f1b = new QFormLayout;
    v1->addLayout(f1b);
    addGroup(f1b, "ConPro", QStringLiteral("Padrão para consulta dos produtos"),
             {QStringLiteral("Por descrição"), QStringLiteral("Por código de fábrica"), QStringLiteral("por código do fornecedor")});
    addGroup(f1b, "TipoLancamento", QStringLiteral("Tipo da tela de lançamentos"),
             {QStringLiteral("Tela cores e tamanhos "), QStringLiteral("Tela por Produto")});
    // Has no member of its own in OwnCompany: the choice is kept inside ParEmp and goes through
    // campoDoPedido and setCampoDoPedido.
    addGroup(f1b, "Cp1", QStringLiteral("Campo do Pedido"),
             {QStringLiteral("Previsao de entrega"), QStringLiteral("Data de faturamento")});
    addEdit(f1b, "PastaRecEnvPed", QStringLiteral("Pasta que recebe/envia os ped.no AMAZON"), 0, 0);
    addEdit(f1b, "PastaReplica", QStringLiteral("Pasta são replicados os dados da central para o AMAZON"), 0, 0);
    finish(pedFor, v1, "BitBtn5");

    // "Configuraçoes"
    QGroupBox *conf = closable("TelConf", QStringLiteral("Configuraçoes"));
    auto *v2 = new QVBoxLayout(conf);
    auto *scroll = new QScrollArea(conf);
    auto *inner = new QWidget(scroll);
    auto *v2i = new QVBoxLayout(inner);
    for (int i = 0; i < ManufacturerFlags::kBoxCount; ++i)
        manufacturerBoxes[i] = addBox(v2i, kManufacturerBoxNames[i], QString::fromUtf8(kManufacturerCaptions[i]));
    // Hidden, but still filled and read back with the others, so the stored switch survives a
    // save.
    manufacturerBoxes[ManufacturerFlags::Redespache]->hide();
    addBox(v2i, "TipEnd", QStringLiteral("Somente com enderêço principal do cliente"));
    addBox(v2i, "CasaDecimal", QStringLiteral("Não trabalhar com casas decimais (qtd)"));
    // This box and PedBlo share the single number PedRep: 1 for this one, 2 for PedBlo, 0 for
    // neither. If both are checked, fromControls lets PedBlo win.
    addBox(v2i, "PedSeq", QStringLiteral("Somente o número do pedido sequencial do sistema"));
    addBox(v2i, "PedBlo", QStringLiteral("Somente o número do pedido digitado (do Bloco)"));
    addBox(v2i, "ConCli", QStringLiteral("Avisar se é o primeiro pedido do cliente "));
    addBox(v2i, "Item", QStringLiteral("Sem a coluna de itens no relatório de pedido"));
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    v2->addWidget(scroll);
    finish(conf, v2, "BitBtn3");

    // "Comissão"
    QGroupBox *com = closable("TelCom", QStringLiteral("Comissão"));
    auto *v3 = new QVBoxLayout(com);
    addBox(v3, "ComIpi", QStringLiteral("Para a comissao não considerar o IPI e ST"));
    addBox(v3, "PagCom", QStringLiteral("Controlar a comissão de acordo com o faturamento e pagamento das parcelas do cliente"));
    auto *f3 = new QFormLayout;
    v3->addLayout(f3);
    addEdit(f3, "PerComFat", QStringLiteral("Percentual de comissão que a distribuidora paga no Faturamento"), 20, 0);
    addEdit(f3, "DiaDoMes", QStringLiteral("Dia do mes em que a representada parga a comissão"), 20, 0);
    v3->addStretch();
    finish(com, v3, "BitBtn4");

    // "Observação do pedido e orçamento"
    QGroupBox *obs = closable("TelObs", QStringLiteral("Observação do pedido e orçamento"));
    auto *v4 = new QVBoxLayout(obs);
    v4->addWidget(new QLabel(QStringLiteral("Observações pedidos"), obs));
    Observacao = new QPlainTextEdit(obs);
    Observacao->setObjectName(QStringLiteral("Observacao"));
    v4->addWidget(Observacao);
    addBox(v4, "ObsPed", QStringLiteral("Desejo que esta obs. seja transferida para o pedido"));
    ObservacaoOrc = new QPlainTextEdit(obs);
    ObservacaoOrc->setObjectName(QStringLiteral("ObservacaoOrc"));
    // Never shown, yet loaded and saved with the rest, so an existing quotation note is kept.
    ObservacaoOrc->hide();
    v4->addWidget(ObservacaoOrc);
    finish(obs, v4, "BitBtn6");

    // Controls that are loaded and stored but never shown.
    auto hiddenGroup = [this](const char *name, const QStringList &items) {
        // Without a layout the control hangs directly on Tela1. Registering it in m_groups lets
        // toControls and fromControls treat it like a visible one, which carries its stored value
        // through a save.
        auto *c = new QComboBox(Tela1);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->hide();
        m_groups.insert(c->objectName(), c);
    };
    hiddenGroup("SitCab", {QStringLiteral("Deve aparecer a razão social"), QStringLiteral("Deve aparecer o nome fantasia"),
                           QStringLiteral("Deve aparecer o logottipo da representada"),
                           QStringLiteral("Deve apresentar cabeçalho em branco")});
    hiddenGroup("Agenda", {QStringLiteral("Apresentar"), QStringLiteral("Não Apresentar")});
    hiddenGroup("ConRef", {QStringLiteral("Separa as refer. por representada"), QStringLiteral("Todas as referências.")});
    const std::pair<const char *, const char *> hiddenBoxes[] = {
        {"OpHint", "Dicas"},
        {"ProEnt", "Lançar os produtos no faturamentos"},
        {"PedRep", "Somente o número sequencial da representada"},
        {"ObsOrc", "Desejo que esta obs. seja transferida para o orçamento"}};
    for (const auto &[name, caption] : hiddenBoxes) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), Tela1);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        m_boxes.insert(b->objectName(), b);
    }
    // Carries the commission percentage from loading to saving in the same way. As it is in
    // m_edits, the loop of installKeys reaches it too, although nobody can enter it.
    auto *percentual = new QLineEdit(Tela1);
    percentual->setObjectName(QStringLiteral("PercentualComissao"));
    percentual->hide();
    m_edits.insert(percentual->objectName(), percentual);
    return Paginas;
}

void TRepForDet021::pointA()
{
    CarregaRegistros();
}

void TRepForDet021::CarregaRegistros()
{
    // Set before any control changes and cleared only at the end, after SenhaConfirma has been
    // hidden, so none of this counts as the user leaving a password field.
    m_loading = true;
    try {
        // Loading only shows the computer's switches: nothing is written.
        const ComputerFlags flags = readComputerFlags(dm());
        for (int i = 0; i < ComputerFlags::kBoxCount; ++i)
            computerBoxes[i]->setChecked(flags.boxChecked(static_cast<ComputerFlags::Box>(i)));
        OwnCompanyStore store(dm());
        m_company = store.load();
        // Kept for the exits of the password fields, which use it to decide whether an old
        // password has to be asked for at all. Grava1Click refreshes it, since a save can create
        // the first password.
        m_hasPassword = store.hasGeneralPassword();
        toControls(m_company);
    } catch (const DbError &e) {
        MostraMensagem(e.message());
    }
    // Runs after a failed load as well, so no typed password remains in the window.
    Senha->clear();
    SenhaConfirma->clear();
    SenhaConfirma->hide();
    m_loading = false;
}

void TRepForDet021::toControls(const OwnCompany &c)
{
    // Each name must match the object name given when the edit was created. The numbers are turned
    // into text here and parsed again in fromControls.
    const std::pair<const char *, QString> texts[] = {
        {"Nome", c.Nome},           {"NomeFantasia", c.NomeFantasia}, {"Obs", c.Obs},       {"Ie", c.Ie},
        {"CGC", c.CGC},             {"Web", c.Web},                   {"Email", c.Email},   {"Contato", c.Contato},
        {"Telefone", c.Telefone},   {"Celular", c.Celular},           {"Fax", c.Fax},       {"Endereco", c.Endereco},
        {"Bairro", c.Bairro},       {"Cidade", c.Cidade},             {"Uf", c.Uf},         {"Cep", c.Cep},
        {"EmailVen", c.EmailVen},   {"PorNoSer", QString::number(c.NumPor)},                {"DirFig", c.DirFig},
        {"NumDiaDes", QString::number(c.NumDiaDes)},                  {"PercIpi", decimalText(c.PercIpi)},
        {"PastaRecEnvPed", c.PastaRecEnvPed},                         {"PastaReplica", c.PastaReplica},
        {"PerComFat", decimalText(c.PerComFat)},                      {"DiaDoMes", QString::number(c.DiaDoMes)},
        {"PercentualComissao", decimalText(c.PercentualComissao)},
    };
    // A field left as shown stores what was read, the mark of an empty text as it was.
    for (const auto &[name, text] : texts)
        showStoredText(field(QLatin1String(name)), text);
    group(QStringLiteral("Prior"))->setCurrentIndex(c.Prior);
    group(QStringLiteral("Usuario"))->setCurrentIndex(c.Usuario);
    group(QStringLiteral("TipoRel"))->setCurrentIndex(c.TipoRel);
    group(QStringLiteral("ConPro"))->setCurrentIndex(c.ConPro);
    group(QStringLiteral("TipoLancamento"))->setCurrentIndex(c.TipoLancamento);
    group(QStringLiteral("Cp1"))->setCurrentIndex(c.ParEmp.campoDoPedido());
    group(QStringLiteral("SitCab"))->setCurrentIndex(c.SitCab);
    group(QStringLiteral("Agenda"))->setCurrentIndex(c.Agenda);
    group(QStringLiteral("ConRef"))->setCurrentIndex(c.ConRef);
    // PedRep is split over two boxes: a stored 2 checks PedBlo and leaves PedSeq unchecked, and 0
    // leaves both unchecked.
    const std::pair<const char *, bool> boxes[] = {
        {"Ipi", c.Ipi},       {"IpiIncide", c.IpiIncide}, {"ComIpi", c.ComIpi},   {"PagCom", c.PagCom},
        {"TipEnd", c.TipEnd}, {"CasaDecimal", c.CasaDecimal}, {"ConCli", c.ConCli}, {"Item", c.Item},
        {"ObsPed", c.ObsPed}, {"PedSeq", c.PedRep == 1},  {"PedBlo", c.PedRep == 2}, {"OpHint", c.OpHint},
        {"ProEnt", c.ProEnt}, {"ObsOrc", c.ObsOrc},       {"PedRep", false}};
    for (const auto &[name, on] : boxes)
        box(QLatin1String(name))->setChecked(on);
    for (int i = 0; i < ManufacturerFlags::kBoxCount; ++i)
        manufacturerBoxes[i]->setChecked(c.ParEmp.boxChecked(static_cast<ManufacturerFlags::Box>(i)));
    Observacao->setPlainText(c.Observacao);
    ObservacaoOrc->setPlainText(c.ObservacaoOrc);
    QPixmap logo;
    // A logo chosen but not yet saved has precedence over the stored one. The picture is scaled to
    // the label's height of 90 with its proportions kept: 600 by 300 becomes 180 by 90. If the
    // bytes are no picture, the label is left unchanged.
    if (logo.loadFromData(c.Logo ? *c.Logo : c.StoredLogo))
        Logo->setPixmap(logo.scaledToHeight(Logo->height()));
}

OwnCompany TRepForDet021::fromControls() const
{
    // Starts from the loaded record and not from an empty one, so what has no control, such as a
    // newly chosen Logo, reaches the save.
    OwnCompany c = m_company;
    auto text = [this](const char *name) { return storedTextOf(field(QLatin1String(name))); };
    // These store an empty field as empty.
    auto asTyped = [this](const char *name) {
        const QLineEdit *line = field(QLatin1String(name));
        return storedTextOf(line, line->text());
    };
    c.Nome = text("Nome");
    c.NomeFantasia = text("NomeFantasia");
    c.Obs = text("Obs");
    c.Ie = text("Ie");
    c.CGC = asTyped("CGC");
    c.Web = text("Web");
    c.Email = text("Email");
    c.Contato = text("Contato");
    c.Telefone = text("Telefone");
    c.Celular = text("Celular");
    c.Fax = text("Fax");
    c.Endereco = text("Endereco");
    c.Bairro = text("Bairro");
    c.Cidade = text("Cidade");
    c.Uf = text("Uf");
    c.Cep = asTyped("Cep");
    c.PastaRecEnvPed = text("PastaRecEnvPed");
    c.PastaReplica = text("PastaReplica");
    c.EmailVen = asTyped("EmailVen");
    c.DirFig = asTyped("DirFig");
    // An empty or unreadable number becomes 0, because toInt returns 0 on failure.
    c.NumPor = field(QStringLiteral("PorNoSer"))->text().toInt();
    c.NumDiaDes = field(QStringLiteral("NumDiaDes"))->text().toInt();
    c.PercIpi = decimalOf(field(QStringLiteral("PercIpi"))->text());
    c.PerComFat = decimalOf(field(QStringLiteral("PerComFat"))->text());
    c.DiaDoMes = field(QStringLiteral("DiaDoMes"))->text().toInt();
    c.Prior = group(QStringLiteral("Prior"))->currentIndex();
    c.Usuario = group(QStringLiteral("Usuario"))->currentIndex();
    c.TipoRel = group(QStringLiteral("TipoRel"))->currentIndex();
    c.ConPro = group(QStringLiteral("ConPro"))->currentIndex();
    c.TipoLancamento = group(QStringLiteral("TipoLancamento"))->currentIndex();
    c.SitCab = group(QStringLiteral("SitCab"))->currentIndex();
    c.Agenda = group(QStringLiteral("Agenda"))->currentIndex();
    c.ConRef = group(QStringLiteral("ConRef"))->currentIndex();
    c.OpHint = box(QStringLiteral("OpHint"))->isChecked();
    c.ProEnt = box(QStringLiteral("ProEnt"))->isChecked();
    c.ObsOrc = box(QStringLiteral("ObsOrc"))->isChecked();
    c.PercentualComissao = decimalOf(field(QStringLiteral("PercentualComissao"))->text());
    c.Ipi = box(QStringLiteral("Ipi"))->isChecked();
    c.IpiIncide = box(QStringLiteral("IpiIncide"))->isChecked();
    c.ComIpi = box(QStringLiteral("ComIpi"))->isChecked();
    c.PagCom = box(QStringLiteral("PagCom"))->isChecked();
    c.TipEnd = box(QStringLiteral("TipEnd"))->isChecked();
    c.CasaDecimal = box(QStringLiteral("CasaDecimal"))->isChecked();
    c.ConCli = box(QStringLiteral("ConCli"))->isChecked();
    c.Item = box(QStringLiteral("Item"))->isChecked();
    c.ObsPed = box(QStringLiteral("ObsPed"))->isChecked();
    // PedBlo is tested first, so with both boxes checked the result is 2; PedSeq alone gives 1 and
    // neither gives 0.
    c.PedRep = box(QStringLiteral("PedBlo"))->isChecked() ? 2 : box(QStringLiteral("PedSeq"))->isChecked() ? 1 : 0;
    c.Observacao = Observacao->toPlainText();
    c.ObservacaoOrc = ObservacaoOrc->toPlainText();
    // Only the order field and the switches with a box are replaced. Everything else in ParEmp
    // comes from the copy made at the top and is written back as it was loaded, because the save
    // stores the flags as a whole.
    c.ParEmp.setCampoDoPedido(group(QStringLiteral("Cp1"))->currentIndex());
    for (int i = 0; i < ManufacturerFlags::kBoxCount; ++i)
        c.ParEmp.setBox(static_cast<ManufacturerFlags::Box>(i), manufacturerBoxes[i]->isChecked());
    return c;
}

// Nothing changes unless the file can be opened and decoded; a false result leaves the earlier
// logo, heading choice and preview in place.
bool TRepForDet021::escolheLogo(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return false;
    // Keeps the bytes of the file as they are, not the scaled preview. They stay in m_company
    // until GRAVA takes them along through fromControls.
    m_company.Logo = bytes;
    // A chosen logo also switches the order heading to the user's logo. The user can still select
    // another heading before saving.
    group(QStringLiteral("Prior"))->setCurrentIndex(2);
    Logo->setPixmap(picture.scaledToHeight(Logo->height()));
    return true;
}

// Returns true only after both the save and the reload have worked. On any failure the controls
// keep what was typed, so the user can correct it and try again.
bool TRepForDet021::Grava1Click()
{
    const OwnCompany company = fromControls();
    OwnCompanyStore store(dm());
    try {
        // If the user never reached SenhaConfirma, its text is empty. A new password over a stored
        // one is then checked against that empty text, and on refusal the field is shown for the
        // old password.
        if (store.save(company, Senha->text(), SenhaConfirma->text()) == OwnCompanyStore::Result::OldPasswordWrong) {
            SenhaConfirma->show();
            SenhaConfirma->setFocus(Qt::OtherFocusReason);
            MostraMensagem(oldPasswordRefusedMessage());
            return false;
        }
        // Reading the record again replaces m_company and thereby drops the chosen Logo, now part
        // of StoredLogo, so the next save does not write the picture again.
        m_company = store.load();
        m_hasPassword = store.hasGeneralPassword();
    } catch (const DbError &e) {
        MostraMensagem(e.message());
        return false;
    }
    toControls(m_company);
    // The typed passwords must go after a successful save. If Senha kept its text, the next GRAVA
    // would treat it as another change of password and ask for the old one.
    Senha->clear();
    SenhaConfirma->clear();
    SenhaConfirma->hide();
    field(QStringLiteral("Nome"))->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace repquib
