// The registration template's window: the entry panel and the list panel built from
// the parameters, and the handlers bound to them.
#include "registrations/registration_template.h"

#include "data/dmtab.h"
#include "registrations/registration_store.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace repquib {

namespace {

const char *const kCodeHint =
    "Para Incluir um NOVO registro, limpe o campo do código e tecle o <ENTER>,\n"
    "O campo do Código ficará como \"INC\", isto indica que entrou no modo de \n"
    "INCLUSÃO DE REGISTRO.\n"
    "\n"
    "Ao digitar um código ja existente o sistema apresentará o registro para a \n"
    "alteração, entrando no modo de alteração de registro.";

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 14));
    label->setStyleSheet(QStringLiteral("color: rgb(0, 38, 55);"));
    return label;
}

QPushButton *flatButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(38);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Capitals or small letters as the user types.
void forceCase(QLineEdit *edit, LetterCase letterCase)
{
    if (letterCase == LetterCase::AsTyped)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, letterCase](const QString &text) {
        const QString wanted = letterCase == LetterCase::Upper ? text.toUpper() : text.toLower();
        if (wanted == text)
            return;
        const int position = edit->cursorPosition();
        edit->setText(wanted);
        edit->setCursorPosition(position);
    });
}

} // namespace

void CadastroPadrao::buildLayout()
{
    // The two panels side by side in the work area.
    auto *work = static_cast<QBoxLayout *>(Tela1->parentWidget()->layout());
    work->removeWidget(Tela1);
    auto *row = new QHBoxLayout;
    Tela2 = new QFrame(Tela1->parentWidget());
    Tela2->setObjectName(QStringLiteral("Tela2"));
    Tela2->setStyleSheet(QStringLiteral("#Tela2 { background-color: white; border: 5px solid white; }"));
    row->addWidget(Tela1, 1);
    row->addWidget(Tela2, 1);
    work->insertLayout(0, row, 1);
    Tela1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    buildEntryPanel();
    buildListPanel();

    SpeedButton2 = flatButton(QStringLiteral("SpeedButton2"), QStringLiteral("Consulta"), TelaRodaPe);
    SpeedButton2->setMinimumWidth(153);
    static_cast<QBoxLayout *>(TelaRodaPe->layout())->insertWidget(2, SpeedButton2);
    connect(SpeedButton2, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton2Click);
}

void CadastroPadrao::buildEntryPanel()
{
    // Each label beside its field: the longest record fits the smaller screens.
    m_entry = new QGridLayout(Tela1);
    m_entry->setColumnStretch(1, 1);
    m_entry->setVerticalSpacing(6);

    Codigo = new QLineEdit(Tela1);
    Codigo->setObjectName(QStringLiteral("Codigo"));
    Codigo->setMaxLength(6);
    Codigo->setMaximumWidth(120);
    Codigo->setToolTip(QString::fromUtf8(kCodeHint));
    installFocusColours(Codigo);
    FieldKeySettings codeKeys;
    codeKeys.kind = TeclasCampo::SoDigitos;
    codeKeys.esc = [this] { FechaTela(); };
    codeKeys.key2 = m_cadastro.codeRecordsKey ? &Key2 : nullptr;
    installFieldKeys(Codigo, std::move(codeKeys));
    Codigo->installEventFilter(this);
    addEntryRow(m_cadastro.codeLabel, Codigo);

    for (const CampoCadastro &campo : m_cadastro.campos)
        buildField(campo);

    BitBtn2 = new QPushButton(QStringLiteral("GRAVA"), Tela1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn2->setMinimumSize(153, 42);
    BitBtn2->setFont(houseFont(QStringLiteral("Segoe UI Semibold"), 16));
    BitBtn2->installEventFilter(this);
    m_entry->addWidget(BitBtn2, 200, 1, Qt::AlignLeft);
    m_entry->setRowStretch(201, 1);
    connect(BitBtn2, &QPushButton::clicked, this, &CadastroPadrao::BitBtn2Click);
}

void CadastroPadrao::keepLabelsWhole(int labelWidth)
{
    m_entry->setColumnMinimumWidth(0, labelWidth);
    for (int row = 0; row < m_entry->rowCount(); ++row) {
        QLayoutItem *item = m_entry->itemAtPosition(row, 0);
        auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        if (!label)
            continue;
        label->setFixedWidth(labelWidth);
        label->setMinimumHeight(label->heightForWidth(labelWidth));
    }
}

void CadastroPadrao::addEntryRow(const QString &labelText, QWidget *field, QWidget *beside)
{
    const int row = nextEntryRow();
    if (!labelText.isEmpty()) {
        QLabel *label = fieldLabel(labelText, Tela1);
        label->setWordWrap(true);
        label->setMaximumWidth(260);
        m_entry->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_entry->addWidget(field, row, 1, 1, beside ? 1 : 2);
    if (beside)
        m_entry->addWidget(beside, row, 2, Qt::AlignLeft);
}

void CadastroPadrao::buildField(const CampoCadastro &campo)
{
    QWidget *field = nullptr;
    QWidget *previous = m_fields.empty() ? static_cast<QWidget *>(Codigo) : m_fields.back();
    FieldKeySettings keys;
    keys.kind = campo.keys;
    keys.key2 = campo.recordsKey ? &Key2 : nullptr;
    keys.esc = [previous] { previous->setFocus(Qt::BacktabFocusReason); };
    if (campo.kind == CampoCadastro::Kind::Choice) {
        auto *box = new QComboBox(Tela1);
        box->addItems(campo.items);
        box->setMinimumWidth(260);
        field = box;
    } else if (campo.kind == CampoCadastro::Kind::Memo) {
        auto *memo = new QPlainTextEdit(Tela1);
        memo->setTabChangesFocus(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setMinimumHeight(80);
        keys.multiLine = true;
        field = memo;
    } else {
        auto *edit = new QLineEdit(Tela1);
        if (campo.maxLength > 0)
            edit->setMaxLength(campo.maxLength);
        if (!campo.inputMask.isEmpty())
            edit->setInputMask(campo.inputMask);
        forceCase(edit, campo.letterCase);
        field = edit;
    }
    field->setObjectName(campo.name);
    field->setToolTip(campo.hint);
    if (campo.colours)
        installFocusColours(field);
    installFieldKeys(field, std::move(keys));
    field->installEventFilter(this);

    QWidget *beside = nullptr;
    if (!campo.buttonName.isEmpty()) {
        auto *f2 = new QPushButton(QStringLiteral("F2"), Tela1);
        f2->setObjectName(campo.buttonName);
        f2->setFocusPolicy(Qt::NoFocus);
        f2->setAutoDefault(false);
        f2->setFixedWidth(48);
        beside = f2;
    }
    addEntryRow(campo.label, field, beside);
    if (!campo.nameLabel.isEmpty()) {
        auto *name = fieldLabel(QString(), Tela1);
        name->setObjectName(campo.nameLabel);
        name->setStyleSheet(QStringLiteral("color: navy;"));
        m_entry->addWidget(name, nextEntryRow(), 1, 1, 2);
    }
    m_fields.push_back(field);
}

void CadastroPadrao::buildListPanel()
{
    auto *panel = new QVBoxLayout(Tela2);
    auto *middle = new QHBoxLayout;
    DBGrid1 = new QTableView(Tela2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setFont(houseFont(QStringLiteral("Segoe UI Light"), 14));
    DBGrid1->verticalHeader()->setDefaultSectionSize(26);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumHeight(360);
    // The current row stays highlighted when the grid is not focused.
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(palette);
    m_model = new QueryModel(query(), m_cadastro.columns, this);
    DBGrid1->setModel(m_model);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    middle->addWidget(DBGrid1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &CadastroPadrao::Timer1Timer);
    if (m_cadastro.scrollButtons) {
        auto *arrows = new QVBoxLayout;
        SpeedButton4 = new QToolButton(Tela2);
        SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
        SpeedButton4->setArrowType(Qt::UpArrow);
        SpeedButton3 = new QToolButton(Tela2);
        SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
        SpeedButton3->setArrowType(Qt::DownArrow);
        for (QToolButton *b : {SpeedButton4, SpeedButton3}) {
            b->setAutoRaise(true);
            b->setFixedSize(56, 56);
            b->setIconSize(QSize(40, 40));
            b->setFocusPolicy(Qt::NoFocus);
        }
        arrows->addWidget(SpeedButton4);
        arrows->addStretch();
        arrows->addWidget(SpeedButton3);
        middle->addLayout(arrows);
        connect(SpeedButton3, &QToolButton::clicked, this, &CadastroPadrao::SpeedButton3Click);
        connect(SpeedButton4, &QToolButton::clicked, this, &CadastroPadrao::SpeedButton4Click);
    }
    panel->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    SpeedButton1 = flatButton(QStringLiteral("SpeedButton1"), QStringLiteral("SELECIONA"), Tela2);
    SpeedButton12 = flatButton(QStringLiteral("SpeedButton12"), m_cadastro.deleteCaption, Tela2);
    SpeedButton12->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton12);
    buttons->addStretch();
    panel->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton12Click);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            query().moveTo(current.row());
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &CadastroPadrao::SpeedButton1Click);
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        EscondeTeclado();
        if (m_cadastro.gridClickPicks)
            SpeedButton1Click();
    });
    SpeedButton1->setVisible(m_cadastro.selectButton);
    if (m_cadastro.gridSwipes)
        new GridSwipe(DBGrid1, [this](bool up) { RolaGradeSwipe(up); });
}

} // namespace repquib
