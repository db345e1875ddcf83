// The registration template's window: the entry panel and the list panel built from
// the parameters, and the handlers bound to them.
#include "registrations/registration_template.h"

#include "data/dmtab.h"
#include "registrations/registration_store.h"
#include "registrations/registration_widgets.h"
#include "ui/template/column_edit.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/rounded_corners.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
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

} // namespace

// Tela2 is made before the panels because buildListPanel puts its widgets into it. Qt's tab chain
// follows the order of creation, so the keyboard meets the code and the record fields before the
// list.
void CadastroPadrao::buildLayout()
{
    // The two panels side by side in the work area.
    Tela2 = painelLista(*this);
    buildEntryPanel();
    buildListPanel();

    SpeedButton2 = botaoPlano(QStringLiteral("SpeedButton2"), QStringLiteral("Consulta"), TelaRodaPe);
    SpeedButton2->setMinimumWidth(153);
    // The cast is not checked: the footer must have a box layout.
    static_cast<QBoxLayout *>(TelaRodaPe->layout())->insertWidget(2, SpeedButton2);
    connect(SpeedButton2, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton2Click);
}

// The grid has columns for label, field and side button. Rows grow from 0 through nextEntryRow,
// while GRAVA sits at the fixed row 200, so a window can still add rows between its fields and the
// button.
void CadastroPadrao::buildEntryPanel()
{
    // Each label beside its field: the longest record fits the smaller screens.
    m_entry = new QGridLayout(Tela1);
    m_entry->setColumnStretch(1, 1);
    m_entry->setVerticalSpacing(6);

    Codigo = new QLineEdit(Tela1);
    Codigo->setObjectName(QStringLiteral("Codigo"));
    // Six characters hold typed codes up to 999999, well within an int, and the word "INC".
    Codigo->setMaxLength(6);
    Codigo->setMaximumWidth(120);
    Codigo->setToolTip(QString::fromUtf8(kCodeHint));
    installFocusColours(Codigo);
    // Esc closes the screen from here. With codeRecordsKey the keys also go to Key2, where
    // CodigoExit looks for the Esc.
    FieldKeySettings codeKeys;
    codeKeys.kind = TeclasCampo::SoDigitos;
    codeKeys.esc = [this] { FechaTela(); };
    codeKeys.key2 = m_cadastro.codeRecordsKey ? &Key2 : nullptr;
    installFieldKeys(Codigo, std::move(codeKeys));
    // Qt calls the filter installed last first, so this window sees an event before filters set by
    // the calls above.
    Codigo->installEventFilter(this);
    addEntryRow(m_cadastro.codeLabel, Codigo);

    for (const CampoCadastro &campo : m_cadastro.campos) {
        if (!campo.afterSave)
            buildField(campo);
    }
    // Taken before the fields under GRAVA are built, as Esc on the button must lead to the field
    // above it.
    m_lastBeforeSave = m_fields.empty() ? nullptr : m_fields.back();

    BitBtn2 = botaoGrava(Tela1);
    BitBtn2->installEventFilter(this);
    m_entry->addWidget(BitBtn2, 200, 1, Qt::AlignLeft);
    // The empty row takes the spare height and keeps the form at the top.
    m_entry->setRowStretch(201, 1);
    connect(BitBtn2, &QPushButton::clicked, this, &CadastroPadrao::BitBtn2Click);

    // Fields under "GRAVA"; rows a window adds later still go above it.
    const int fieldRows = m_entryRow;
    // The row counter is lent to the fields under GRAVA and put back after the loop.
    m_entryRow = 201;
    for (const CampoCadastro &campo : m_cadastro.campos) {
        if (campo.afterSave) {
            buildField(campo);
            // The stretch moves below the field: one field at row 201 without a name label leaves
            // the spare height to row 202.
            m_entry->setRowStretch(201, 0);
            m_entry->setRowStretch(m_entryRow, 1);
        }
    }
    m_entryRow = fieldRows;
}

// Works on the rows present at the call, so it belongs after the last row is added. Rows without a
// label in column 0, such as the unused ones before row 200, are passed over. The fixed width
// replaces the 260 limit set by addEntryRow, and heightForWidth gives the height of the text
// wrapped at that width.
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

// Moves the existing widgets to another layout, so their names, filters and places in the tab
// chain stay. A field that is not directly in the grid is skipped, be it unknown, named twice or
// moved by an earlier call; if that holds for the first field, nothing happens.
void CadastroPadrao::placeBeside(const QString &first, const QStringList &others)
{
    QWidget *anchor = campo(first);
    const int at = anchor ? m_entry->indexOf(anchor) : -1;
    if (at < 0)
        return;
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    // Read before the anchor leaves the grid, because the new line goes into the same cells.
    m_entry->getItemPosition(at, &row, &column, &rows, &columns);
    auto *line = new QHBoxLayout;
    m_entry->removeWidget(anchor);
    line->addWidget(anchor, 1);
    for (const QString &name : others) {
        QWidget *field = campo(name);
        const int index = field ? m_entry->indexOf(field) : -1;
        if (index < 0)
            continue;
        int fieldRow = 0;
        int unused = 0;
        m_entry->getItemPosition(index, &fieldRow, &unused, &unused, &unused);
        // The label is found by its place, column 0 of the field's row. A field without one moves
        // alone.
        if (QLayoutItem *item = m_entry->itemAtPosition(fieldRow, 0); item && item->widget()) {
            QWidget *label = item->widget();
            m_entry->removeWidget(label);
            if (auto *text = qobject_cast<QLabel *>(label))
                text->setWordWrap(false); // on one line beside the fields
            line->addSpacing(12);
            line->addWidget(label);
        }
        m_entry->removeWidget(field);
        const auto *edit = qobject_cast<QLineEdit *>(field);
        const int characters = edit ? edit->maxLength() : 0;
        // A limit of 2 gives the width of four W, two more than the field can hold. A line edit
        // without a limit reports 32767 and, like a memo or a choice, shares the stretch.
        if (characters > 0 && characters <= 4) {
            field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(characters + 2, QLatin1Char('W'))));
            line->addWidget(field);
        } else {
            line->addWidget(field, 1);
        }
    }
    m_entry->addLayout(line, row, column, rows, columns);
}

// The box is not in m_fields, so limpaCampos and valores pass it by; a window that stores it does
// so through limpaExtras and valoresExtras. It takes row 201, where a first afterSave field would
// also go, and hands the stretch to row 202.
QCheckBox *CadastroPadrao::caixaAposGrava(const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text, Tela1);
    box->setObjectName(name);
    m_entry->addWidget(box, 201, 1, 1, 2);
    m_entry->setRowStretch(201, 0);
    m_entry->setRowStretch(202, 1);
    setTabOrder(BitBtn2, box);
    return box;
}

// A field without a control beside it covers columns 1 and 2. A row is used up even when the label
// is empty.
void CadastroPadrao::addEntryRow(const QString &labelText, QWidget *field, QWidget *beside)
{
    const int row = nextEntryRow();
    if (!labelText.isEmpty()) {
        QLabel *label = rotuloCampo(labelText, Tela1);
        label->setWordWrap(true);
        label->setMaximumWidth(260);
        m_entry->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_entry->addWidget(field, row, 1, 1, beside ? 1 : 2);
    if (beside)
        m_entry->addWidget(beside, row, 2, Qt::AlignLeft);
}

// Builds the control for the field's kind, then gives it its name, keys, filter and row. The order
// in which fields are built is also their order for Tab and Esc.
void CadastroPadrao::buildField(const CampoCadastro &campo)
{
    QWidget *field = nullptr;
    // With two fields, Esc leads from the second to the first and from there to the code field. A
    // field under GRAVA goes back to the button itself.
    QWidget *previous = m_fields.empty() ? static_cast<QWidget *>(Codigo) : m_fields.back();
    if (campo.afterSave)
        previous = BitBtn2;
    FieldKeySettings keys;
    keys.kind = campo.keys;
    keys.key2 = campo.recordsKey ? &Key2 : nullptr;
    // previous is captured by value, since the handler outlives this call.
    keys.esc = [previous] { previous->setFocus(Qt::BacktabFocusReason); };
    if (campo.kind == CampoCadastro::Kind::Choice) {
        auto *box = new QComboBox(Tela1);
        box->addItems(campo.items);
        box->setMinimumWidth(260);
        field = box;
    } else if (campo.kind == CampoCadastro::Kind::Memo) {
        auto *memo = new QPlainTextEdit(Tela1);
        // Tab moves to the next control; otherwise the editor would insert a tab character.
        memo->setTabChangesFocus(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setMinimumHeight(80);
        memo->setTabChangesFocus(true);
        keys.multiLine = campo.enterBreaksLines;
        field = memo;
    } else {
        auto *edit = new QLineEdit(Tela1);
        if (campo.maxLength > 0)
            edit->setMaxLength(campo.maxLength);
        // Numeric fields and fields without a column have maxLength as their limit.
        if (!campo.column.isEmpty() && !campo.numeric)
            limitToColumn(edit, m_cadastro.table, campo.column);
        // Set after the limits, because in Qt a mask determines the length by itself.
        if (!campo.inputMask.isEmpty())
            edit->setInputMask(campo.inputMask);
        mantemCaixa(edit, campo.letterCase);
        field = edit;
    }
    // campo and eventFilter recognise the field by this name, so it must be unique among the
    // record fields.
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
        // A click on F2 leaves the focus in the field, so no leave step runs. The click is not
        // bound here; button() finds the control by its name.
        f2->setFocusPolicy(Qt::NoFocus);
        f2->setAutoDefault(false);
        f2->setFixedWidth(48);
        beside = f2;
    }
    addEntryRow(campo.label, field, beside);
    if (!campo.nameLabel.isEmpty()) {
        auto *name = rotuloCampo(QString(), Tela1);
        name->setObjectName(campo.nameLabel);
        name->setStyleSheet(QStringLiteral("color: navy;"));
        // The name label takes a row of its own, so such a field uses two rows.
        m_entry->addWidget(name, nextEntryRow(), 1, 1, 2);
    }
    // Added last, so that the previous field above was still the one before this.
    m_fields.push_back(field);
}

void CadastroPadrao::buildListPanel()
{
    auto *panel = new QVBoxLayout(Tela2);
    auto *middle = new QHBoxLayout;
    DBGrid1 = gradeCadastro(Tela2);
    m_model = new QueryModel(query(), m_cadastro.columns, this);
    DBGrid1->setModel(m_model);
    installFocusColours(DBGrid1, true);
    DBGrid1->installEventFilter(this);
    // Keys arrive at the table view and mouse events at its viewport, so both are watched.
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
            // Pressing an arrow leaves the focus where it is, so scrolling runs no enter or leave
            // step.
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
    SpeedButton1 = botaoPlano(QStringLiteral("SpeedButton1"), QStringLiteral("SELECIONA"), Tela2);
    SpeedButton12 = botaoPlano(QStringLiteral("SpeedButton12"), m_cadastro.deleteCaption, Tela2);
    SpeedButton12->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton12);
    buttons->addStretch();
    panel->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton1Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &CadastroPadrao::SpeedButton12Click);
    // Bound after setModel, which gives the view its selection model. A row chosen in the grid
    // moves the query, so that picking and deleting act on that row; while showQuery sets the
    // grid, the handler stays silent.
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
