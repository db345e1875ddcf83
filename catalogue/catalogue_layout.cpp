#include "catalogue/catalogue_layout.h"

#include "data/shared_query.h"
#include "registrations/registration_template.h"
#include "ui/template/focus_reason.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QGridLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace repquib {

namespace {

// Shapes a panel again whenever its size changes.
class RoundedFollower : public QObject {
public:
    explicit RoundedFollower(QWidget *panel) : QObject(panel) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ArredondaPainel(static_cast<QWidget *>(watched));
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
    panel->resize(420, 320);
    panel->hide();
    return {panel, list, cancela, seleciona};
}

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

namespace {

// A wrapped label as tall as two lines of its font, whatever it holds (a third line is cut).
class RotuloDuasLinhas : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), duasLinhas()}; }
    QSize minimumSizeHint() const override { return {QLabel::minimumSizeHint().width(), duasLinhas()}; }

private:
    int duasLinhas() const
    {
        const QMargins m = contentsMargins();
        return 2 * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
    }
};

} // namespace

QLabel *rotuloNomeDuasLinhas(const QString &name, QWidget *parent)
{
    auto *label = new RotuloDuasLinhas(parent);
    label->setFont(houseFont(QStringLiteral("Segoe UI"), 14)); // the field labels' font
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop); // a third line is cut, not the first
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

QPushButton *botaoF2(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("F2"), parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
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
    return userMovedFocus(event) && widget && widget->window()->isEnabled();
}

void linhaCampo(QGridLayout *grid, int row, const QString &label, QWidget *field, QWidget *beside)
{
    if (!label.isEmpty()) {
        QLabel *text = rotuloCampo(label, field->parentWidget());
        grid->addWidget(text, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->addWidget(field, row, 1, 1, beside ? 1 : 2);
    if (beside)
        grid->addWidget(beside, row, 2, Qt::AlignLeft);
}

GradeDaConsulta::GradeDaConsulta(QTableView *grid, QueryModel *model, SharedQuery &query)
    : QObject(grid), m_grid(grid), m_model(model), m_query(query)
{
    grid->setModel(model);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!m_syncing && current.isValid())
            m_query.moveTo(current.row());
    });
}

void GradeDaConsulta::mostra(int column)
{
    m_syncing = true;
    m_model->reload();
    if (m_query.isActive() && m_query.hasCurrentRow())
        m_grid->setCurrentIndex(m_model->index(m_query.recNo(), column));
    m_syncing = false;
}

} // namespace repquib
