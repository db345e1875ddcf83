/*
 * Lets the user find an address by postal code or street and hands it to the window through a
 * signal. Each change of a search text goes through pesquisa, which has m_search filter the shared
 * query QCEP and then refreshes the list from it. The list and QCEP keep the same current row,
 * because transfere takes the address from the query and not from the grid. The state box starts
 * no search of its own; its value is read at the next change of a text. Both ways out, transfere
 * and fecha, hide the panel before they emit their signal.
 */
#include "registrations/postal_code_panel.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/query_model.h"
#include "platform/error_dialog.h"
#include "registrations/field_keys.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace repquib {

namespace {

QLabel *panelLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 14));
    return label;
}

} // namespace

TelaCep::TelaCep(TDMTab &dm, QWidget *parent) : QFrame(parent), m_dm(dm), m_search(dm)
{
    setObjectName(QStringLiteral("TelaCep"));
    setStyleSheet(QStringLiteral("#TelaCep { background-color: rgb(225, 240, 255); border: 2px solid rgb(0, 38, 55); }"));
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);

    UFQuib = new QComboBox(this);
    UFQuib->setObjectName(QStringLiteral("UFQuib"));
    // Only the 27 states can be chosen.
    UFQuib->addItems(brazilianStates());
    EditCep = new QLineEdit(this);
    EditCep->setObjectName(QStringLiteral("EditCep"));
    // The mask shows unfilled places as "_", which EditCepChange depends on.
    EditCep->setInputMask(QStringLiteral("99999-999;_"));
    EditLogradouro = new QLineEdit(this);
    EditLogradouro->setObjectName(QStringLiteral("EditLogradouro"));
    EditLogradouro->setMaxLength(80);
    grid->addWidget(panelLabel(QStringLiteral("Escolha a U.F."), this), 0, 0);
    grid->addWidget(panelLabel(QStringLiteral("C.e.p."), this), 0, 1);
    grid->addWidget(panelLabel(QStringLiteral("Endereço"), this), 0, 2);
    grid->addWidget(UFQuib, 1, 0);
    grid->addWidget(EditCep, 1, 1);
    grid->addWidget(EditLogradouro, 1, 2);
    grid->setColumnStretch(2, 1);

    DBGridCep = new QTableView(this);
    DBGridCep->setObjectName(QStringLiteral("DBGridCep"));
    DBGridCep->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCep->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridCep->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridCep->verticalHeader()->hide();
    std::vector<QueryModel::Column> columns;
    for (const char *field : {"CEP", "LOGRADOURO", "BAIRRO", "CIDADE", "UF"})
        columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field), {}, {}, Qt::AlignLeft | Qt::AlignVCenter});
    // The model reads QCEP directly, so after the query changes the list is right only once the
    // model has been reloaded.
    m_model = new QueryModel(dm.QCEP, columns, this);
    DBGridCep->setModel(m_model);
    // Column 1 is LOGRADOURO. The width is set after setModel, since the view has no columns
    // before it.
    DBGridCep->setColumnWidth(1, 300);
    DBGridCep->setMinimumHeight(260);
    grid->addWidget(DBGridCep, 2, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    SpeedButton19 = new QPushButton(QStringLiteral("TRANSFERE"), this);
    SpeedButton19->setObjectName(QStringLiteral("SpeedButton19"));
    SpeedButton23 = new QPushButton(QStringLiteral("FECHA"), this);
    SpeedButton23->setObjectName(QStringLiteral("SpeedButton23"));
    for (QPushButton *b : {SpeedButton19, SpeedButton23}) {
        // Without focus of their own, the buttons leave it in the field or list where the user was
        // when clicking.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(153, 38);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 3);

    installFocusColours(UFQuib);
    installFocusColours(EditCep);
    installFocusColours(EditLogradouro);
    installFieldKeys(UFQuib, TeclasCampo::EscVoltaEnterAvanca, nullptr);
    installFieldKeys(EditCep, TeclasCampo::EscVoltaEnterAvanca, UFQuib);
    installFieldKeys(EditLogradouro, TeclasCampo::EscVoltaEnterAvanca, EditCep);
    // Qt calls the filter installed last first, so this one sees a key before any filter put on
    // these widgets earlier.
    for (QWidget *w : {static_cast<QWidget *>(UFQuib), static_cast<QWidget *>(EditCep),
                       static_cast<QWidget *>(EditLogradouro), static_cast<QWidget *>(DBGridCep)})
        w->installEventFilter(this);
    connect(EditCep, &QLineEdit::textChanged, this, &TelaCep::EditCepChange);
    connect(EditLogradouro, &QLineEdit::textChanged, this, &TelaCep::EditLogradouroChange);
    // setText does not emit textEdited, so the change to capitals does not call this handler
    // again.
    connect(EditLogradouro, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != text.toUpper())
            EditLogradouro->setText(text.toUpper());
    });
    connect(SpeedButton19, &QPushButton::clicked, this, [this] { transfere(false); });
    connect(SpeedButton23, &QPushButton::clicked, this, &TelaCep::fecha);
    // Connected after setModel, which gives the view a new selection model. Moving QCEP with the
    // highlighted row is what makes transfere take the row the user sees; an invalid index, as
    // with an emptied list, moves nothing.
    connect(DBGridCep->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_dm.QCEP.moveTo(current.row());
    });
    hide();
}

TelaCep::~TelaCep() = default;

void TelaCep::abre(QWidget *over)
{
    // When the company's state cannot be found, the box keeps the state it had.
    const QString uf = m_search.companyState();
    if (!uf.isEmpty())
        UFQuib->setCurrentText(uf);
    // The parent must be an ancestor of the given widget for mapTo to work. The panel starts at
    // that widget's top left corner and is at least 760 wide: over one of 600 it takes 760, over
    // one of 900 it takes 900.
    setGeometry(QRect(over->mapTo(parentWidget(), QPoint(0, 0)), QSize(std::max(over->width(), 760), 420)));
    raise();
    show();
    ArredondaPainel(this);
    EditCep->setFocus(Qt::OtherFocusReason);
}

void TelaCep::showQuery()
{
    m_model->reload();
    // The reload comes first so that the index is made for the rows now in QCEP; recNo serves
    // directly as the row number, as moveTo takes it in the other direction.
    if (m_dm.QCEP.hasCurrentRow())
        DBGridCep->setCurrentIndex(m_model->index(m_dm.QCEP.recNo(), 0));
}

void TelaCep::pesquisa(const QString &column, const QString &text)
{
    try {
        m_search.PesquisaCep(UFQuib->currentText(), column, text);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    // Also reached after an error, so the list shows whatever QCEP holds by then.
    showQuery();
}

void TelaCep::EditCepChange()
{
    // displayText keeps the mask's blanks. With 013 typed it is "013__-___", which becomes "013  -
    // " and, through cepDigits, "013".
    QString text = EditCep->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    pesquisa(QStringLiteral("CEP"), PostalCodeSearch::cepDigits(text));
}

void TelaCep::EditLogradouroChange()
{
    pesquisa(QStringLiteral("LOGRADOURO"), EditLogradouro->text());
}

void TelaCep::transfere(bool byEnter)
{
    // The address is a copy, which matters because transferred closes QCEP before the signal is
    // sent.
    const std::optional<PostalAddress> address = m_search.current();
    if (!address)
        return; // nothing chosen: the address stays as it is
    m_search.transferred();
    m_model->reload();
    hide();
    Q_EMIT transferir(*address, byEnter);
}

// QCEP and the search state stay as they are, so a later search in the same state needs no new
// read. Only a transfer drops the rows.
void TelaCep::fecha()
{
    hide();
    Q_EMIT fechado();
}

// Returning true consumes the key; everything else goes on to the widget. Escape steps back from
// the list to the postal code and closes the panel from the state box, Down enters the list, and
// Enter there transfers the row.
bool TelaCep::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == UFQuib && key->key() == Qt::Key_Escape) {
        fecha();
        return true;
    }
    if ((watched == EditCep || watched == EditLogradouro) && key->key() == Qt::Key_Down) {
        DBGridCep->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == DBGridCep) {
        if (key->key() == Qt::Key_Escape) {
            EditCep->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (enter) {
            transfere(true);
            return true;
        }
    }
    return false;
}

} // namespace repquib
