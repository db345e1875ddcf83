/*
 * Builds the shared pieces of the catalogue windows: screen parameters, buttons, panels, labels,
 * grid rows and the link between a table and its query. Most functions create a widget under the
 * parent given, set its name and look, and hand it back for the window to place and connect. Two
 * parts keep working afterwards: a label that measures its own wrapping to stay two lines tall,
 * and an object that carries the current row between a grid and a query in both directions. An
 * event filter on rounded panels also repeats the shaping at each resize.
 */
#include "catalogue/catalogue_layout.h"

#include "data/shared_query.h"
#include "registrations/registration_template.h"
#include "ui/template/focus_reason.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>

#include <utility>
#include <vector>

namespace repquib {

namespace {

// Shapes a panel again whenever its size changes.
class RoundedFollower : public QObject {
public:
    // The panel is the parent, so the follower lives exactly as long as the panel it watches.
    explicit RoundedFollower(QWidget *panel) : QObject(panel) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast holds because the constructor installs the filter on a QWidget and nowhere
        // else.
        if (event->type() == QEvent::Resize)
            ArredondaPainel(static_cast<QWidget *>(watched));
        // False lets the resize go on to the panel, which still has to handle it.
        return false;
    }
};

} // namespace

TemplateParameters telaCatalogo(const QString &title, const QString &registeredName)
{
    TemplateParameters p = registrationScreen(title, registeredName);
    p.fade.fadeInStep = 10;
    p.minimiseList = {QStringLiteral("RepForDet032"), QStringLiteral("RepForDet020")};
    return p;
}

std::pair<QPushButton *, QPushButton *> botoesLista(QVBoxLayout *panel, QWidget *parent)
{
    auto *buttons = new QHBoxLayout;
    QPushButton *seleciona = botaoPlano(QStringLiteral("SpeedButton1"), QStringLiteral("SELECIONA"), parent);
    QPushButton *elimina = botaoPlano(QStringLiteral("SpeedButton12"), QStringLiteral("ELIMINA REGISTRO"), parent);
    elimina->setStyleSheet(QStringLiteral("color: red;"));
    buttons->addWidget(seleciona);
    buttons->addWidget(elimina);
    buttons->addStretch();
    panel->addLayout(buttons);
    return {seleciona, elimina};
}

std::tuple<QFrame *, QListWidget *, QPushButton *, QPushButton *> painelConsulta(QWidget *parent, QObject *filter)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("TelaCon"));
    // The #TelaCon selector keeps the border and background off the child widgets, so it must
    // match the object name set above.
    panel->setStyleSheet(QStringLiteral("#TelaCon { background-color: rgb(225, 255, 255); border: 2px solid navy; }"));
    auto *layout = new QVBoxLayout(panel);
    auto *list = new QListWidget(panel);
    list->setObjectName(QStringLiteral("LBCON"));
    list->installEventFilter(filter);
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    QPushButton *cancela = botaoPlano(QStringLiteral("SpeedButton17"), QStringLiteral("CANCELA"), panel);
    QPushButton *seleciona = botaoPlano(QStringLiteral("SpeedButton16"), QStringLiteral("SELECIONA"), panel);
    buttons->addWidget(cancela);
    buttons->addWidget(seleciona);
    layout->addLayout(buttons);
    // The panel joins no layout here, so it needs a size of its own; placing and showing it are
    // left to the caller.
    panel->resize(420, 320);
    panel->hide();
    return {panel, list, cancela, seleciona};
}

// Appends without clearing either container. Item i of the list matches codes[i] only if both held
// the same number of entries before the call, so a caller that refills must empty both.
void listaConsulta(QListWidget *list, std::vector<int> &codes, const SharedQuery &q)
{
    const int code = q.fieldIndex(QStringLiteral("Codigo"));
    const int description = q.fieldIndex(QStringLiteral("Descricao"));
    for (int row = 0; row < q.recordCount(); ++row) {
        list->addItem(q.text(row, description));
        codes.push_back(q.value(row, code).toInt());
    }
}

QLabel *cabecalhoProduto(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Lp"));
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 20));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->setWordWrap(true);
    return label;
}

std::vector<QueryModel::Column> colunasDe(const QStringList &fields)
{
    std::vector<QueryModel::Column> columns;
    for (const QString &field : fields) {
        QueryModel::Column c;
        c.field = c.title = field;
        columns.push_back(c);
    }
    return columns;
}

// The follower acts only on later resizes, so the direct call shapes the panel at its present
// size.
void arredondaSempre(QWidget *panel)
{
    new RoundedFollower(panel);
    ArredondaPainel(panel);
}

QLabel *rotuloNome(const QString &name, QWidget *parent)
{
    auto *label = rotuloCampo(QString(), parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

QSize RotuloDuasLinhas::sizeHint() const
{
    return {QLabel::sizeHint().width(), duasLinhas()};
}

QSize RotuloDuasLinhas::minimumSizeHint() const
{
    return {QLabel::minimumSizeHint().width(), duasLinhas()};
}

int RotuloDuasLinhas::duasLinhas() const
{
    const QMargins m = contentsMargins();
    // The label's margin counts once above and once below. With a line spacing of 19 and no
    // margins at all, the height is 38.
    return 2 * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

// Lays the text out again at the present width, so the result changes with each resize and nothing
// is stored.
QStringList RotuloDuasLinhas::linhasMostradas() const
{
    const double width = contentsRect().width() - 2 * margin();
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // Positions are kept rather than strings, so that the second line can be taken again from its
    // start to the end of the whole text.
    std::vector<std::pair<int, int>> lines; // start and length of each line
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the length is read, since setting it is what decides how
        // much text the line holds.
        line.setLineWidth(width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    QStringList shown;
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
        shown << text().mid(lines[i].first, lines[i].second).trimmed();
    // With lines starting at 0, 12 and 25, the second shown line is rebuilt from position 12
    // onwards and elided to the width.
    if (lines.size() > 2) {
        // The second line takes the rest of the text, cut short with an ellipsis.
        shown.back() = fontMetrics().elidedText(text().mid(lines[1].first).simplified(), Qt::ElideRight,
                                                static_cast<int>(width));
    }
    return shown;
}

// Judged by the ellipsis that linhasMostradas() leaves on the second line; a text of one line is
// never cut.
bool RotuloDuasLinhas::cortado() const
{
    const QStringList shown = linhasMostradas();
    return shown.size() == 2 && shown.back().endsWith(QChar(0x2026));
}

void RotuloDuasLinhas::paintEvent(QPaintEvent *event)
{
    if (!cortado()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // The alignment carries no word-wrap flag, so the text breaks only at the joined newline,
    // where linhasMostradas() put it.
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          linhasMostradas().join(QLatin1Char('\n')), foregroundRole());
}

bool RotuloDuasLinhas::event(QEvent *event)
{
    // A name cut short shows whole under the pointer.
    if (event->type() == QEvent::ToolTip && cortado()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

RotuloDuasLinhas *rotuloNomeDuasLinhas(const QString &name, QWidget *parent)
{
    auto *label = new RotuloDuasLinhas(parent);
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 14)); // the field labels' font
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The fixed vertical policy makes the height from sizeHint() the only one a layout gives the
    // label.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

QPushButton *botaoF2(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("F2"), parent);
    button->setObjectName(name);
    button->setFlat(true);
    // Without focus of its own, a click on the button leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    // Keeps Enter in a dialog from pressing this button as the automatic default.
    button->setAutoDefault(false);
    button->setFixedWidth(48);
    return button;
}

QTableView *gradeCatalogo(QWidget *parent)
{
    return gradeCadastro(parent);
}

void maiusculas(QLineEdit *edit)
{
    mantemCaixa(edit, LetterCase::Upper);
}

bool mudancaDeCampo(const QObject *watched, const QEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(watched);
    // An object that is not a widget gives a null cast and so false; a disabled window also gives
    // false.
    return userMovedFocus(event) && widget && widget->window()->isEnabled();
}

void linhaCampo(QGridLayout *grid, int row, const QString &label, QWidget *field, QWidget *beside)
{
    if (!label.isEmpty()) {
        QLabel *text = rotuloCampo(label, field->parentWidget());
        grid->addWidget(text, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // With nothing beside it, the field spans columns 1 and 2; otherwise it keeps to column 1 and
    // the other widget takes column 2. Column 0 stays empty when there is no label.
    grid->addWidget(field, row, 1, 1, beside ? 1 : 2);
    if (beside)
        grid->addWidget(beside, row, 2, Qt::AlignLeft);
}

// The query is held by reference and must outlive the grid, which is this object's parent.
GradeDaConsulta::GradeDaConsulta(QTableView *grid, QueryModel *model, SharedQuery &query)
    : QObject(grid), m_grid(grid), m_model(model), m_query(query)
{
    // The model goes in first because setModel() gives the grid a new selection model; connecting
    // earlier would listen to the old one.
    grid->setModel(model);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            m_query.moveTo(current.row());
    });
}

void GradeDaConsulta::mostra(int column)
{
    // While the flag is set, changes of the current row do not reach moveTo(). Otherwise a change
    // caused by the reload could move the query before its row is read below.
    m_syncing = true;
    m_model->reload();
    // recNo() serves directly as the model's row. With a closed query or no current row, the grid
    // is reloaded but no row is chosen.
    if (m_query.isActive() && m_query.hasCurrentRow())
        m_grid->setCurrentIndex(m_model->index(m_query.recNo(), column));
    m_syncing = false;
}

} // namespace repquib
