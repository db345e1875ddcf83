/*
 * Reads and writes the own company across USUARIO row 1, REPRES row 1 and the manufacturer flags
 * of code 1, with the general password held in VENSEN. Loading fills one OwnCompany, replacing
 * null columns with fallback texts or numbers and keeping the struct's defaults where a row is
 * missing. Saving checks the old password first, then turns the struct into column maps and writes
 * them in one transaction. The update statements are built from the keys of those maps, so a
 * column read by load needs its partner in usuarioValues or represValues to be stored again.
 */
#include "registrations/own_company.h"

#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "orders/switch_change_figures.h"
#include "registrations/password_hash.h"
#include "registrations/remote_password_renewal.h"

#include <QVariantMap>

namespace repquib {

namespace {

constexpr int kGeneralPasswordRow = 999;

// Only a null column takes the fallback. A column that holds an empty text is not null and goes
// through textOf like any other value.
QString textOr(const SharedQuery &q, const char *column, const QString &fallback)
{
    const QVariant value = q.value(QLatin1String(column));
    return value.isNull() ? fallback : SharedQuery::textOf(value);
}

// The fallback applies when the value cannot be converted to a number. A stored 0 converts and is
// kept: TIPORELATORIO 0 stays 0 and does not turn into the fallback 6.
int intOr(const SharedQuery &q, const char *column, int fallback)
{
    bool ok = false;
    const int number = q.value(QLatin1String(column)).toInt(&ok);
    return ok ? number : fallback;
}

// Every key must be the name of a placeholder in the statement, so the SQL has to be set before
// this is called, as update does.
void setValues(SharedQuery &query, const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        query.setParam(it.key(), it.value());
}

// "update T set A = :A, B = :B where CODIGO = :CODIGO", values bound by name.
void update(SharedQuery &query, const QString &table, const QVariantMap &values, const char *key, int code)
{
    // Names cannot be bound as parameters, so table and columns go into the text itself; the
    // callers in this namespace and in save pass literals. The map needs at least one entry, or
    // the statement would have an empty set list.
    QStringList sets;
    for (auto it = values.begin(); it != values.end(); ++it)
        sets << QStringLiteral("%1 = :%1").arg(it.key());
    // With the columns A and B and the key CODIGO this gives "set A = :A, B = :B where CODIGO =
    // :KEYVALUE". The key has a placeholder name of its own, so it cannot clash with a column of
    // the map.
    query.setSql(QStringLiteral("update %1 set %2 where %3 = :KEYVALUE").arg(table, sets.join(QStringLiteral(", ")),
                                                                          QLatin1String(key)));
    setValues(query, values);
    query.setParam(QStringLiteral("KEYVALUE"), code);
    query.execSql();
}

// SENHA is left out on purpose of this map: save adds it only when a new password was typed.
// PRIORIDADE2 is written as 0 by each save, whatever the row held before.
QVariantMap usuarioValues(const OwnCompany &c)
{
    QVariantMap v{{"NOME", c.Nome},       {"NOMEFANTASIA", c.NomeFantasia}, {"IE", c.Ie},
                  {"CGC", c.CGC},         {"ENDERECO", c.Endereco},         {"BAIRRO", c.Bairro},
                  {"CIDADE", c.Cidade},   {"UF", c.Uf},                     {"CEP", c.Cep},
                  {"WEB", c.Web},         {"EMAIL", c.Email},               {"PRIORIDADE", c.Prior},
                  {"PRIORIDADE2", 0},     {"CONTATO", c.Contato},           {"FAX", c.Fax},
                  {"TELEFONE", c.Telefone}, {"CELULAR", c.Celular},         {"OBS", c.Obs},
                  {"AGENDA", c.Agenda},   {"NUMDIADES", c.NumDiaDes},       {"TIPO", c.Usuario},
                  {"EMAILVEN", c.EmailVen}, {"HINT", c.OpHint ? 1 : 0},     {"NUMPOR", c.NumPor},
                  {"PASTARECENVPED", c.PastaRecEnvPed}, {"PASTAREPLICA", c.PastaReplica}};
    // Without a newly chosen logo the column is missing from the map, so the update leaves the
    // stored picture alone.
    if (c.Logo)
        v.insert(QStringLiteral("FIGURA"), *c.Logo);
    return v;
}

// The columns of REPRES row 1 the window edits; PEDSEQ and the others keep their values.
QVariantMap represValues(const OwnCompany &c)
{
    // Several names differ from USUARIO: CGC goes to CNPJ, ProEnt to RECPROFAT and the port number
    // to NUMEMP as text. PRIORIDADE holds SitCab here, but Prior in USUARIO. Switches are stored
    // as 1 or 0, except IPIINCIDE and ITEM, which use "S" and "N"; load must test for the same
    // form.
    QVariantMap v{{"NOME", c.Nome},
                  {"NOMEFANTASIA", c.NomeFantasia},
                  {"IE", c.Ie},
                  {"CNPJ", c.CGC},
                  {"ENDERECO", c.Endereco},
                  {"BAIRRO", c.Bairro},
                  {"CIDADE", c.Cidade},
                  {"UF", c.Uf},
                  {"CEP", c.Cep},
                  {"EMAIL", c.Email},
                  {"PERCENTUALCOMISSAO", c.PercentualComissao},
                  {"OBSERVACAO", c.Observacao},
                  {"PRIORIDADE", c.SitCab},
                  {"IPI", c.Ipi ? 1 : 0},
                  {"PERCIPI", c.PercIpi},
                  {"TIPORELATORIO", c.TipoRel},
                  {"TIPOLANCAMENTO", c.TipoLancamento},
                  {"IPIINCIDE", c.IpiIncide ? QStringLiteral("S") : QStringLiteral("N")},
                  {"CONPRO", c.ConPro},
                  {"CONREF", c.ConRef},
                  {"COMIPI", c.ComIpi ? 1 : 0},
                  {"PERCOMFAT", c.PerComFat},
                  {"DIADOMES", c.DiaDoMes},
                  {"PAGCOM", c.PagCom ? 1 : 0},
                  {"TIPEND", c.TipEnd ? 1 : 0},
                  {"RECPROFAT", c.ProEnt ? 1 : 0},
                  {"CASADECIMAL", c.CasaDecimal ? 1 : 0},
                  {"PEDREP", c.PedRep},
                  {"CONCLI", c.ConCli ? 1 : 0},
                  {"ITEM", c.Item ? QStringLiteral("S") : QStringLiteral("N")},
                  {"OBSPED", c.ObsPed ? 1 : 0},
                  {"NUMEMP", QString::number(c.NumPor)},
                  {"DIRFIG", c.DirFig},
                  {"OBSERVACAOORC", c.ObservacaoOrc},
                  {"OBSORC", c.ObsOrc ? 1 : 0}};
    if (c.Logo)
        v.insert(QStringLiteral("FIGURA"), *c.Logo);
    return v;
}

// These are needed only when REPRES row 1 has to be inserted. They cover the key and columns that
// represValues does not supply; an existing row keeps its own values in them.
QVariantMap newRepresDefaults()
{
    return {{"CODIGO", 1},          {"SITE", ".."},        {"REFERENCIABANCARIA", " "}, {"NRREPRESENTADA", "0"},
            {"PEDSEQ", 0},          {"DIREMAIL", ".."},    {"QTDFRA", 0},               {"LANREF", 0},
            {"ESTADO", 0},          {"TABPREVIG", ".."},   {"TIPCAR", 0},               {"TABPREENVPED", ".."},
            {"CODVEN", 0}};
}

// A count returns one row even when nothing matches, so N can be read without testing for a
// current row first.
bool rowExists(SharedQuery &query, const QString &table, const char *key, int code)
{
    query.setSql(QStringLiteral("select count(*) as N from %1 where %2 = :CODIGO").arg(table, QLatin1String(key)));
    query.setParam(QStringLiteral("CODIGO"), code);
    query.open();
    return query.asInteger(QStringLiteral("N")) > 0;
}

} // namespace

OwnCompany OwnCompanyStore::load()
{
    OwnCompany c;
    SharedQuery q(QStringLiteral("QUsuEmpresa"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select * from USUARIO where CODIGO = 1")});
    q.open();
    // The fallbacks below serve null columns of an existing row. If the row itself is missing, the
    // texts stay empty instead of becoming "..".
    if (q.hasCurrentRow()) {
        c.Nome = textOr(q, "NOME", QStringLiteral(".."));
        c.NomeFantasia = textOr(q, "NOMEFANTASIA", QStringLiteral(".."));
        c.Ie = textOr(q, "IE", QStringLiteral(".."));
        c.CGC = textOr(q, "CGC", QStringLiteral("00.000.000/0000-00"));
        c.Endereco = textOr(q, "ENDERECO", QStringLiteral(".."));
        c.Bairro = textOr(q, "BAIRRO", QStringLiteral(".."));
        c.Cidade = textOr(q, "CIDADE", QStringLiteral(".."));
        c.Uf = textOr(q, "UF", QStringLiteral(".."));
        c.Cep = textOr(q, "CEP", QStringLiteral("00000-000"));
        c.Web = textOr(q, "WEB", QStringLiteral(".."));
        c.Email = textOr(q, "EMAIL", QStringLiteral(".."));
        c.Contato = textOr(q, "CONTATO", QStringLiteral(".."));
        c.Fax = textOr(q, "FAX", QStringLiteral(".."));
        c.Telefone = textOr(q, "TELEFONE", QStringLiteral(".."));
        c.Celular = textOr(q, "CELULAR", QStringLiteral(".."));
        c.Obs = textOr(q, "OBS", QStringLiteral(".."));
        c.EmailVen = textOr(q, "EMAILVEN", QString());
        c.PastaRecEnvPed = textOr(q, "PASTARECENVPED", QStringLiteral(".."));
        c.PastaReplica = textOr(q, "PASTAREPLICA", QStringLiteral(".."));
        c.Prior = intOr(q, "PRIORIDADE", 0);
        c.Agenda = intOr(q, "AGENDA", 0);
        c.NumDiaDes = intOr(q, "NUMDIADES", 0);
        c.Usuario = intOr(q, "TIPO", 0);
        c.NumPor = intOr(q, "NUMPOR", 0);
        c.OpHint = intOr(q, "HINT", 0) == 1;
        // This picture is only for display. The save writes FIGURA from Logo alone, which load
        // leaves unset.
        c.StoredLogo = q.value(QStringLiteral("FIGURA")).toByteArray();
    }

    SharedQuery r(QStringLiteral("QRepEmpresa"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select * from REPRES where CODIGO = 1")});
    r.open();
    // The flags are loaded even without REPRES row 1: a save writes them back whole.
    c.ParEmp = readManufacturerFlags(m_dm, 1);
    // Returning here keeps the defaults of the struct, such as commission 100, report type 6 and
    // ComIpi on. A later save inserts the row with whatever the window made of them.
    if (!r.hasCurrentRow())
        return c;
    c.Observacao = textOr(r, "OBSERVACAO", QString());
    c.ObservacaoOrc = textOr(r, "OBSERVACAOORC", QString());
    c.DirFig = textOr(r, "DIRFIG", QString());
    c.ObsPed = intOr(r, "OBSPED", 0) == 1;
    c.ObsOrc = intOr(r, "OBSORC", 0) == 1;
    c.SitCab = intOr(r, "PRIORIDADE", 0);
    c.IpiIncide = textOr(r, "IPIINCIDE", QString()) == QLatin1String("S");
    c.Ipi = intOr(r, "IPI", 0) == 1;
    c.ComIpi = intOr(r, "COMIPI", 0) == 1;
    c.PerComFat = r.value(QStringLiteral("PERCOMFAT")).toDouble();
    c.DiaDoMes = intOr(r, "DIADOMES", 0);
    c.PagCom = intOr(r, "PAGCOM", 0) == 1;
    c.TipoRel = intOr(r, "TIPORELATORIO", 6);
    // Anything but 1 becomes 0, which keeps the value within the two entries of the window's list.
    c.TipoLancamento = intOr(r, "TIPOLANCAMENTO", 0) == 1 ? 1 : 0;
    c.PercIpi = r.value(QStringLiteral("PERCIPI")).toDouble();
    c.Item = textOr(r, "ITEM", QString()) == QLatin1String("S");
    c.ConRef = intOr(r, "CONREF", 0);
    c.ConPro = intOr(r, "CONPRO", 0);
    // This switch and the others tested with != 0 accept any number as on, while those tested with
    // == 1 accept only 1. A stored 2 is on here, but would be off for PAGCOM; the save then writes
    // 1 or 0.
    c.CasaDecimal = intOr(r, "CASADECIMAL", 0) != 0;
    c.TipEnd = intOr(r, "TIPEND", 0) != 0;
    c.ConCli = intOr(r, "CONCLI", 0) != 0;
    c.PedRep = intOr(r, "PEDREP", 0);
    c.ProEnt = intOr(r, "RECPROFAT", 0) != 0;
    c.PercentualComissao = r.value(QStringLiteral("PERCENTUALCOMISSAO")).toDouble();
    return c;
}

// A row 999 with an empty SENHA counts as no password, the same rule that generalPasswordMatches
// and save apply.
bool OwnCompanyStore::hasGeneralPassword()
{
    SharedQuery q(QStringLiteral("QVenSen"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select SENHA from VENSEN where CODVEN = :CODVEN")});
    q.setParam(QStringLiteral("CODVEN"), kGeneralPasswordRow);
    q.open();
    return q.hasCurrentRow() && !SharedQuery::textOf(q.value(QStringLiteral("SENHA"))).isEmpty();
}

bool OwnCompanyStore::generalPasswordMatches(const QString &typed)
{
    SharedQuery q(QStringLiteral("QVenSen"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select SENHA from VENSEN where CODVEN = :CODVEN")});
    q.setParam(QStringLiteral("CODVEN"), kGeneralPasswordRow);
    q.open();
    if (!q.hasCurrentRow())
        return true;
    const QVariant stored = q.value(QStringLiteral("SENHA"));
    // The empty test comes first and ends the expression, so a typed text is compared by hash only
    // when there is something to compare it with.
    return SharedQuery::textOf(stored).isEmpty() || generalPasswordMatchesAndRenews(m_dm.DalmorQuibTransFB, stored, typed);
}

OwnCompanyStore::Result OwnCompanyStore::save(const OwnCompany &company, const QString &newPassword,
                                              const QString &oldPassword)
{
    FbConnection &db = m_dm.DalmorQuibTransFB;
    SharedQuery q(QStringLiteral("QGravaEmpresa"), db);

    // The old password is checked before anything is written.
    q.setSql(QStringLiteral("select SENHA from VENSEN where CODVEN = :CODVEN"));
    q.setParam(QStringLiteral("CODVEN"), kGeneralPasswordRow);
    q.open();
    // The row's state and value are taken out now because q runs other statements further down and
    // loses this result.
    const bool rowExists999 = q.hasCurrentRow();
    const QVariant stored = rowExists999 ? q.value(QStringLiteral("SENHA")) : QVariant();
    const bool hasPassword = !SharedQuery::textOf(stored).isEmpty();
    // The old password matters only when one is stored and a new one replaces it. Changing just
    // the address with both password fields empty passes straight through. This return comes
    // before the transaction is opened.
    if (!newPassword.isEmpty() && hasPassword && !remotePasswordMatches(stored, oldPassword))
        return Result::OldPasswordWrong;
    const QString hash = newPassword.isEmpty() ? QString() : hashRemotePassword(newPassword);

    // The switches are written with the figures of the own company's orders they change.
    FbTransaction transaction(db, m_dm.DalmorQuib);
    // USUARIO is only updated, never inserted, so its row 1 has to exist beforehand.
    QVariantMap usuario = usuarioValues(company);
    if (!hash.isEmpty())
        usuario.insert(QStringLiteral("SENHA"), hash);
    update(q, QStringLiteral("USUARIO"), usuario, "CODIGO", 1);

    if (!hash.isEmpty()) {
        // The choice depends on the row and not on hasPassword: a row 999 with an empty SENHA must
        // be updated, since an insert would add a second row for the same code.
        if (rowExists999) {
            update(q, QStringLiteral("VENSEN"), {{"SENHA", hash}, {"NOME", company.Nome}}, "CODVEN", kGeneralPasswordRow);
        } else {
            insertRow(q, schemaTable(QStringLiteral("VENSEN")),
                      {{"CODVEN", kGeneralPasswordRow}, {"NOME", company.Nome}, {"SENHA", hash}});
        }
    }

    // The flags must be read before they are overwritten. Read afterwards, before and
    // company.ParEmp would be the same and no switch would show as changed.
    const ManufacturerFlags before = readManufacturerFlags(m_dm, 1);
    writeManufacturerFlags(m_dm, 1, company.ParEmp);
    storeFiguresForSwitches(m_dm.DalmorQuib, 1, before, company.ParEmp);

    const QVariantMap repres = represValues(company);
    if (rowExists(q, QStringLiteral("REPRES"), "CODIGO", 1)) {
        update(q, QStringLiteral("REPRES"), repres, "CODIGO", 1);
    } else {
        QVariantMap row = newRepresDefaults();
        // The two maps share no column today; if they ever do, the value from the window replaces
        // the default.
        row.insert(repres);
        insertRow(q, schemaTable(QStringLiteral("REPRES")), row);
    }
    transaction.commit();
    return Result::Saved;
}

QString oldPasswordRefusedMessage()
{
    return QStringLiteral("A senha anterior nao bate - dados não serão alterados");
}

} // namespace repquib
