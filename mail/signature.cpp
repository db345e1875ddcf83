/*
 * Stores, reads and deletes the signature kept under an account key, and places a signature in a
 * message text. Signatures works through the shared query QAss, whose statement each method
 * replaces. InsereAssinatura touches no database: it takes the result of a read and the company's
 * lines, and uses the latter only when there is no stored row.
 */
#include "mail/signature.h"

#include "data/db_error.h"
#include "data/dmtab.h"

#include <QStringList>

namespace repquib {

namespace {

void selectSignature(SharedQuery &q, const QString &usuario)
{
    q.setSql({QStringLiteral("SELECT *  FROM ASSINATURA"), QStringLiteral(" WHERE Usuario = :Usuario")});
    q.setParam(QStringLiteral("Usuario"), usuario);
    q.open();
}

} // namespace

Signatures::Signatures(TDMTab &dm) : m_dm(dm) {}

std::optional<QString> Signatures::read(const QString &usuario)
{
    SharedQuery &q = m_dm.QAss;
    selectSignature(q, usuario);
    // No row and an empty signature are different results: InsereAssinatura answers the first with
    // the company's lines and the second with line breaks alone.
    if (!q.first())
        return std::nullopt;
    return q.asString(QStringLiteral("ASSINATURA"));
}

Signatures::Saved Signatures::save(const QString &usuario, const QString &text)
{
    FbTransaction transaction(m_dm.DalmorQuib);
    SharedQuery &q = m_dm.QAss;
    selectSignature(q, usuario);
    const bool found = q.first();
    // The insert names no columns, so it relies on the table having USUARIO first and ASSINATURA
    // second.
    q.setSql(found ? QStringLiteral("update  ASSINATURA set ASSINATURA=:ASSINATURA Where USUARIO=:USUARIO")
                   : QStringLiteral("insert into ASSINATURA values (:USUARIO, :ASSINATURA)"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.setParam(QStringLiteral("ASSINATURA"), text);
    q.execSql();
    transaction.commit();
    // Selects again after the commit, so QAss holds the saved row instead of the write statement.
    // An error here comes after the text is already stored.
    selectSignature(q, usuario);
    return found ? Saved::Updated : Saved::Inserted;
}

void Signatures::remove(const QString &usuario)
{
    SharedQuery &q = m_dm.QAss;
    q.setSql(QStringLiteral("delete from ASSINATURA where USUARIO = :USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.execSql();
    q.close();
}

CompanyLines companyLines(TDMTab &dm)
{
    CompanyLines lines;
    const SharedQuery &company = dm.QUsu;
    // Each field has its own try, so a failure with one doesn't lose the other.
    try {
        lines.nome = company.asString(QStringLiteral("Nome"));
    } catch (const DbError &) {
    }
    try {
        lines.telefone = company.asString(QStringLiteral("Telefone"));
    } catch (const DbError &) {
    }
    return lines;
}

QString withLineEnd(const QString &text)
{
    return text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
}

QString InsereAssinatura(const QString &memoText, const std::optional<QString> &signature,
                         const CompanyLines &company)
{
    // The signature stands on lines of its own: a line break ends its last line, so
    // what is typed after it starts on a line below.
    if (signature)
        return memoText + QLatin1Char('\n') + withLineEnd(*signature);
    QStringList lines = memoText.isEmpty() ? QStringList() : memoText.split(QLatin1Char('\n'));
    qsizetype n = 0;
    // n ends up just after the last non-empty line of the first eleven. A line holding only a
    // space counts as text. For "Oi", an empty line and "Tchau", n is 3 and the signature follows
    // "Tchau"; for an empty message n is 0.
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 11); ++i) {
        if (!lines.at(i).isEmpty())
            n = i + 1;
    }
    lines.insert(n, QStringLiteral(" "));
    lines.insert(n + 1, QStringLiteral(" ") + company.nome);
    lines.insert(n + 2, company.telefone ? QStringLiteral(" ") + *company.telefone : QStringLiteral(" "));
    const QString text = lines.join(QLatin1Char('\n'));
    // With nothing after the three lines, a line break must be added; otherwise join has already
    // put one before the next line.
    return n + 3 == lines.size() ? text + QLatin1Char('\n') : text;
}

} // namespace repquib
