/*
 * Building blocks shared by the stock windows: the screen's parameters, entry fields, grid
 * scrolling and the checks made before a save. The widget builders give each new widget to the
 * parent passed in, which then owns it.
 */
#include "stock/stock_window_parts.h"

#include "data/schema.h"
#include "data/shared_query.h"
#include "registrations/field_keys.h"
#include "registrations/registration_template.h"
#include "registrations/registration_widgets.h"
#include "ui/template/grid_swipe.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTableView>

namespace repquib {

TemplateParameters telaEstoque(const QString &title, const QString &registeredName)
{
    TemplateParameters p = registrationScreen(title, registeredName);
    p.fade.fadeInStep = 10;
    p.minimiseAllIncludesSelf = true;
    p.minimiseList = {QStringLiteral("RepForDet020")};
    return p;
}

QLineEdit *campoDeTexto(const QString &name, int maxLength, bool upper, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (upper)
        mantemCaixa(edit, LetterCase::Upper);
    installFocusColours(edit);
    return edit;
}

QLineEdit *campoDeData(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // With this mask an empty field's text() is "//" rather than an empty string, so isEmpty()
    // cannot tell that no date was typed.
    edit->setInputMask(QStringLiteral("00/00/0000;_"));
    edit->setMaximumWidth(140);
    installFocusColours(edit);
    return edit;
}

QWidget *campoComBotao(QWidget *field, QWidget *button, QWidget *label, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field);
    layout->addWidget(button);
    // The label takes the spare width; without one, a stretch keeps field and button together on
    // the left.
    if (label)
        layout->addWidget(label, 1);
    else
        layout->addStretch(1);
    return row;
}

void rolagemDaGrade(QTableView *grid, SharedQuery &query, std::function<void()> show)
{
    // The query is captured by reference and must outlive the grid's swipe handler.
    new GridSwipe(grid, [&query, show = std::move(show)](bool up) {
        for (int i = 0; i < (up ? 16 : 31); ++i)
            up ? query.next() : query.prior();
        show();
    });
}

std::optional<Checagem> primeiraFalha(std::initializer_list<Checagem> checagens)
{
    // Returned as a copy, since the list's elements do not outlive the caller's expression.
    for (const Checagem &c : checagens) {
        if (c.falhou)
            return c;
    }
    return std::nullopt;
}

int larguraDaColuna(const char *table, const char *column)
{
    // The column must exist in the schema, as the result is dereferenced at once.
    return schemaTable(QString::fromLatin1(table)).column(QString::fromLatin1(column))->size;
}

} // namespace repquib
