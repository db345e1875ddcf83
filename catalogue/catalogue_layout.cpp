#include "catalogue/catalogue_layout.h"

#include "ui/template/focus_reason.h"
#include "ui/template/house_font.h"
#include "ui/template/rounded_corners.h"

#include <QGridLayout>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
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

} // namespace repquib
