/*
 * Stores, deletes and checks the program's users in USUSEN, and prepares the folder that holds a
 * user's local database. A save hashes the password first, then inserts or updates one row inside
 * a transaction. The logged-in code is kept in one variable for the whole process, and
 * accessAllowed combines it with the stored restriction to decide whether a window may open. The
 * folder helpers touch only the file system, so the caller runs them separately from the save.
 */
#include "registrations/system_users.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "platform/file_copy.h"
#include "registrations/password_hash.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace repquib {

// The confirmation counts only when a password is typed. With code 7 and an empty password the
// answer is None; with code 0 it is EmptyPassword.
SystemUsers::Refusal SystemUsers::checkPassword(int code, const QString &password, const QString &confirmation)
{
    if (password.isEmpty())
        return code == 0 ? Refusal::EmptyPassword : Refusal::None;
    return password == confirmation ? Refusal::None : Refusal::Mismatch;
}

int SystemUsers::save(int code, const SystemUser &user, const QString &password)
{
    // An empty hash means "leave SENHA alone" further down. Hashing comes before the transaction,
    // so a failure there touches no row, and it is rethrown as DbError so callers handle one
    // exception type.
    QString hash;
    if (!password.isEmpty()) {
        try {
            hash = hashLoginPassword(password);
        } catch (const std::runtime_error &error) {
            throw DbError(QString::fromLocal8Bit(error.what()));
        }
    } else if (code == 0) {
        throw DbError(QStringLiteral("Digite a senha do usuário."));
    }
    FbConnection &db = m_dm.DalmorQuibTransFB;
    SharedQuery q(QStringLiteral("QGravaUsuario"), db);
    FbTransaction transaction(db);
    QVariantMap values{{QStringLiteral("NOME"), user.Nome},
                       {QStringLiteral("NIVEL"), 0},
                       {QStringLiteral("PASTA"), user.Pasta},
                       {QStringLiteral("RECEBEAVISOPEDIDOS"), 0},
                       {QStringLiteral("CODVEN"), user.CodVen},
                       {QStringLiteral("NAOALTERAPEDIDO"), 0},
                       {QStringLiteral("NAOVISIVELPRECOCUSTO"), 0},
                       {QStringLiteral("RESACE"), user.ResAce ? 1 : 0},
                       {QStringLiteral("NAOALTERAPERCOM"), 0},
                       {QStringLiteral("NAOALTERAVALORPEDIDO"), 0}};
    // Without a new password the column stays out of the map, and the update then keeps the stored
    // hash.
    if (!hash.isEmpty())
        values.insert(QStringLiteral("SENHA"), hash);
    if (code == 0) {
        q.setSql(QStringLiteral("select max(CODUSU) as ULTIMO from USUSEN"));
        q.open();
        const QVariant last = q.value(QStringLiteral("ULTIMO"));
        // max over an empty table gives one row holding null, so the first user gets 1. With codes
        // 1, 2 and 7 the next is 8: gaps are not filled.
        code = (last.isNull() ? 0 : last.toInt()) + 1;
        values.insert(QStringLiteral("CODUSU"), code);
        insertRow(q, schemaTable(QStringLiteral("USUSEN")), values);
    } else {
        QStringList sets;
        // The column names come from the literal keys above and each becomes a pair such as
        // NOME=:NOME; the values travel only as parameters. A column added to the map therefore
        // reaches both the insert and the update.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sets << QStringLiteral("%1=:%1").arg(it.key());
        q.setSql(QStringLiteral("update USUSEN set %1 Where CODUSU=:CodigoChave").arg(sets.join(QStringLiteral(", "))));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.setParam(QStringLiteral("CodigoChave"), code);
        q.execSql();
        // An update that matches no row raises no SQL error by itself, so the count reveals a user
        // deleted meanwhile.
        if (q.rowsAffected() == 0)
            throw DbError(QStringLiteral("O usuário %1 não existe mais: nada foi gravado.").arg(code));
    }
    transaction.commit();
    return code;
}

bool SystemUsers::remove(int code)
{
    FbConnection &db = m_dm.DalmorQuibTransFB;
    SharedQuery q(QStringLiteral("QExcluiUsuario"), db);
    FbTransaction transaction(db);
    q.setSql(QStringLiteral("delete from USUSEN where CODUSU =:CODUSU"));
    q.setParam(QStringLiteral("CODUSU"), code);
    q.execSql();
    // False means that no row had this code; it is not an error.
    const bool removed = q.rowsAffected() > 0;
    transaction.commit();
    return removed;
}

bool SystemUsers::restricted(int code)
{
    SharedQuery q(QStringLiteral("QResAce"), m_dm.DalmorQuibTransFB,
                  {QStringLiteral("select RESACE from USUSEN where CODUSU = :CODUSU")});
    q.setParam(QStringLiteral("CODUSU"), code);
    q.open();
    // A missing user or a null RESACE counts as not restricted.
    return q.hasCurrentRow() && q.value(QStringLiteral("RESACE")).toInt() == 1;
}

namespace {
int g_loggedUser = 0;
} // namespace

void setLoggedUser(int codusu)
{
    g_loggedUser = codusu;
}

int loggedUser()
{
    return g_loggedUser;
}

bool guardedByRestriction(int window)
{
    return window == 12 || window == 21 || window == 22 || window == 49;
}

bool accessAllowed(TDMTab &dm, int window)
{
    // Unguarded windows, and a session without a login, are allowed without reading the database.
    if (!guardedByRestriction(window) || g_loggedUser == 0)
        return true;
    try {
        return !SystemUsers(dm).restricted(g_loggedUser);
    } catch (const DbError &) {
        return false; // an access that cannot be checked is not given
    }
}

QString accessRefusedMessage()
{
    return QStringLiteral("ACESSO RESTRITO - ESTE USUÁRIO NÃO PODE ABRIR ESTA JANELA");
}

// "C:/dados" becomes "C:/dados/", while a path already ending in either slash is only trimmed.
// Blank input returns localFolder unchanged.
QString completedFolder(const QString &typed, const QString &localFolder)
{
    QString folder = typed.trimmed();
    if (folder.isEmpty())
        return localFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// A default UserFolderStep has ok set to true, so each empty return below means success.
UserFolderStep prepareUserFolder(const QString &folder, const QString &localFolder)
{
    if (folder == localFolder)
        return {};
    // Network paths need their own test because QDir counts them as absolute.
    const bool network = folder.startsWith(QLatin1String("//")) || folder.startsWith(QLatin1String("\\\\"));
    if (network || !QDir::isAbsolutePath(folder) || folder.contains(QLatin1String("/../")))
        return {false, QStringLiteral("A pasta deve ser um caminho completo neste computador: ") + folder};
    QDir dir(folder);
    if (!dir.exists()) {
        // One level only: the parent folder must exist.
        const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
        // cleanPath drops the closing slash: "C:/dados/ana/" splits into parent "C:/dados" and
        // name "ana". Without it the name would be empty and mkdir would have nothing to create.
        if (!QDir(parent).exists() || !QDir(parent).mkdir(QFileInfo(QDir::cleanPath(folder)).fileName()))
            return {false, QStringLiteral("Não Pude Criar a pasta:  ") + folder};
    }
    const QString name = databaseFileName(Database::Local);
    const QString target = QDir(folder).filePath(name);
    if (QFileInfo::exists(target))
        return {};
    const CopyResult copy = copyFileSafely(QDir(localFolder).filePath(name), target, ExistingTarget::Keep);
    if (!copy.ok)
        return {false, QStringLiteral("Não pude copiar o banco de dados local para a pasta %1: %2").arg(folder, copy.error)};
    return {};
}

} // namespace repquib
