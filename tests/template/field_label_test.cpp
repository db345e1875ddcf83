// The name a notice gives a field: the label the user sees for it, whatever the layout.
#include "ui/template/field_label.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace repquib;

namespace {

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

TEST(FieldLabel, TheLabelThatStandsForTheFieldInEachKindOfLayout)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);

    // A form row, with a closing colon.
    auto *form = new QFormLayout;
    QLineEdit *email = edit(&window, "Email");
    form->addRow(QStringLiteral("E-mail do remetente:"), email);
    column->addLayout(form);

    // A grid: the label to the left in the row, past an empty one; a label above the cell.
    auto *grid = new QGridLayout;
    QLineEdit *rua = edit(&window, "RuaCob");
    QLineEdit *cep = edit(&window, "CepCob");
    grid->addWidget(new QLabel(QStringLiteral("Endereço"), &window), 0, 0);
    grid->addWidget(new QLabel(QString(), &window), 0, 1);
    grid->addWidget(rua, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("C.e.p."), &window), 1, 3);
    grid->addWidget(cep, 2, 3);
    column->addLayout(grid);

    // A caption over a row that the field opens, and a caption right above the field.
    QLineEdit *rep = edit(&window, "Rep");
    QLineEdit *nf = edit(&window, "NF");
    column->addWidget(new QLabel(QStringLiteral("Codigo da representada (zero = todas)"), &window));
    auto *repRow = new QHBoxLayout;
    repRow->addWidget(rep);
    repRow->addWidget(new QLabel(QStringLiteral("F2"), &window));
    column->addLayout(repRow);
    column->addWidget(new QLabel(QStringLiteral("Nota  fiscal"), &window));
    column->addSpacing(4);
    column->addWidget(nf);

    // A label before the field in its row; the edit of a combo box goes by the box.
    auto *row = new QHBoxLayout;
    QLineEdit *t1 = edit(&window, "T1");
    auto *tipo = new QComboBox(&window);
    tipo->setEditable(true);
    row->addWidget(new QLabel(QStringLiteral("T1"), &window));
    row->addWidget(t1);
    row->addWidget(new QLabel(QStringLiteral("Tipo"), &window));
    row->addWidget(tipo);
    column->addLayout(row);

    // A buddy, wherever it stands.
    QLineEdit *smtp = edit(&window, "Smtp");
    auto *buddy = new QLabel(QStringLiteral("Servidor &SMTP"), &window);
    buddy->setBuddy(smtp);
    column->addWidget(smtp);
    column->addWidget(buddy);

    // A field that opens a panel of its own (with its F2 button) in a grid cell.
    auto *pairs = new QGridLayout;
    auto *panel = new QWidget(&window);
    auto *panelRow = new QHBoxLayout(panel);
    QLineEdit *colecao = edit(panel, "Colecao");
    panelRow->addWidget(colecao);
    panelRow->addWidget(new QLabel(QStringLiteral("F2"), panel));
    pairs->addWidget(new QLabel(QStringLiteral("Selecione a Coleção"), &window), 0, 0);
    pairs->addWidget(panel, 0, 1);
    column->addLayout(pairs);

    // Fields placed by their coordinates: a label above one, a label on the left of another.
    auto *placed = new QWidget(&window);
    column->addWidget(placed);
    auto *above = new QLabel(QStringLiteral("Email"), placed);
    above->setGeometry(20, 154, 300, 26);
    QLineEdit *emailCon = edit(placed, "EmailCon");
    emailCon->setGeometry(20, 182, 520, 32);
    auto *left = new QLabel(QStringLiteral("Nome"), placed);
    left->setGeometry(20, 20, 80, 26);
    QLineEdit *nome = edit(placed, "NomeCon");
    nome->setGeometry(110, 16, 300, 32);

    // No label of its own: a field after another field, and a field alone.
    QLineEdit *after = edit(&window, "Complemento");
    QLineEdit *alone = new QLineEdit;
    alone->setObjectName(QStringLiteral("Sozinho"));
    row->addWidget(after);

    const struct {
        QWidget *field;
        QString name;
    } cases[] = {
        {email, QStringLiteral("E-mail do remetente")},
        {rua, QStringLiteral("Endereço")},
        {cep, QStringLiteral("C.e.p.")},
        {rep, QStringLiteral("Codigo da representada (zero = todas)")},
        {nf, QStringLiteral("Nota fiscal")},
        {t1, QStringLiteral("T1")},
        {tipo->lineEdit(), QStringLiteral("Tipo")},
        {smtp, QStringLiteral("Servidor SMTP")},
        {colecao, QStringLiteral("Selecione a Coleção")},
        {emailCon, QStringLiteral("Email")},
        {nome, QStringLiteral("Nome")},
        {after, QStringLiteral("Complemento")},
        {alone, QStringLiteral("Sozinho")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(visibleFieldName(c.field), c.name) << c.field->objectName().toStdString();
    delete alone;
}

} // namespace
