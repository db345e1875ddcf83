/*
 * Ties a code typed in a line edit to a row of another table. F2 runs the lookup and copies the
 * Codigo of the query's row into the field; Exit and mostraNome go through leNome, which reruns
 * the same shared query for one code. That replaces the query's SQL and its current row, so
 * nothing may count on the lookup's list afterwards.
 */
#include "registrations/foreign_code_field.h"

#include "data/db_error.h"
#include "data/shared_query.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace repquib {

CodigoEstrangeiro::CodigoEstrangeiro(QLineEdit *field, QPushButton *f2, QLabel *nameLabel,
                                     CodigoEstrangeiroParametros parameters)
    : CampoDeCodigo(field), m_field(field), m_label(nameLabel), m_parameters(std::move(parameters))
{
    field->installEventFilter(this);
    if (f2)
        connect(f2, &QPushButton::clicked, this, &CodigoEstrangeiro::F2);
}

void CodigoEstrangeiro::Enter()
{
    if (m_label)
        m_label->clear();
}

void CodigoEstrangeiro::F2()
{
    openWindow(m_parameters.lookupWindow);
    try {
        const QVariant code = m_parameters.query->value(QStringLiteral("Codigo"));
        // A NULL code converts to 0, so the field then shows "0", as it does when the read throws.
        m_field->setText(QString::number(code.toInt()));
    } catch (const DbError &) {
        m_field->setText(QStringLiteral("0"));
    }
}

bool CodigoEstrangeiro::leNome(int code, QString &name)
{
    // The row is read on its own: the lookup may have left the query on a narrowed list.
    SharedQuery &q = *m_parameters.query;
    // A table name cannot be a bound parameter, so it is put into the text; the code itself is
    // bound.
    q.setSql(QStringLiteral("select * from %1 where CODIGO = :Codigo").arg(m_parameters.table));
    q.setParam(QStringLiteral("Codigo"), code);
    q.open();
    if (!q.hasCurrentRow())
        return false;
    name = q.asString(m_parameters.descriptionColumn);
    return true;
}

void CodigoEstrangeiro::mostraNome()
{
    if (!m_label)
        return;
    m_label->clear();
    bool ok = false;
    const int code = m_field->text().trimmed().toInt(&ok);
    if (!ok || code == 0)
        return;
    try {
        QString name;
        if (leNome(code, name))
            m_label->setText(name);
    } catch (const DbError &) {
        // The label stays empty.
    }
}

bool CodigoEstrangeiro::Exit()
{
    // Esc leaves before errorFlag is touched, so the flag keeps the result of the previous check.
    if (m_parameters.key2 && *m_parameters.key2 == QChar(27))
        return true; // going back with Esc never stops here
    if (m_parameters.errorFlag)
        *m_parameters.errorFlag = 0;
    if (m_field->text().trimmed().isEmpty()) {
        if (m_parameters.emptyIsZero)
            m_field->setText(QStringLiteral("0"));
        else
            F2();
    }
    // Read again because the step above may have filled the field. A lookup without a pick leaves
    // "0", which passes here.
    const QString text = m_field->text().trimmed();
    if (text == QLatin1String("0"))
        return true;
    bool ok = false;
    const int code = text.toInt(&ok);
    QString name;
    bool found = false;
    // Text that is no integer, such as "12A", skips the query and is refused like an unknown code.
    if (ok) {
        try {
            found = leNome(code, name);
        } catch (const DbError &) {
            found = false;
        }
    }
    if (!found) {
        voltaParaCampo();
        // Set before the message is shown, so code that runs while it is open already sees the
        // refusal.
        if (m_parameters.errorFlag)
            *m_parameters.errorFlag = 1;
        MostraMensagem(m_parameters.missingMessage);
        return false;
    }
    if (m_label)
        m_label->setText(name);
    return true;
}

} // namespace repquib
