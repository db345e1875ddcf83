/*
 * Compares the row counts of this computer's master data with those of a copy, and words them for
 * the user. masterDataTables decides which tables are counted and in what order, and
 * countMasterDataRows makes one MasterDataCount for each table that has rows on either side. The
 * question and the notice only format that list, so both show the figures of the moment of
 * counting, not of a later one.
 */
#include "app/master_data_counts.h"

#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/schema.h"
#include "data/statement.h"

#include <QStringList>

namespace repquib {

namespace {

// What the user calls the rows of each table.
struct TableWhat {
    const char *table;
    const char *what;
};

// The order here is the order of the lines in the question and the notice. A table without an
// entry is still counted, but comes after these and under its own name.
const TableWhat kWhat[] = {
    {"REPRES", "REPRESENTADAS (E A EMPRESA)"},
    {"PRODUTO", "PRODUTOS"},
    {"CLASSE", "CLASSES DE PRODUTOS"},
    {"LINHA", "COLEÇÕES"},
    {"COR", "CORES"},
    {"CORPRO", "CORES DOS PRODUTOS"},
    {"REPTAM", "GRADES DE TAMANHOS"},
    {"TAMPRO", "TAMANHOS DOS PRODUTOS"},
    {"PREPRO", "PREÇOS POR REFERÊNCIA"},
    {"CONPGT", "CONDIÇÕES DE PAGAMENTO"},
    {"PAREMP", "PARÂMETROS DAS REPRESENTADAS"},
    {"VENDEDOR", "VENDEDORES"},
    {"VENSEN", "SENHAS DOS VENDEDORES"},
    {"USUARIO", "DADOS DA EMPRESA"},
    {"USUSEN", "USUÁRIOS"},
    {"TRANSP", "TRANSPORTADORAS"},
    {"REGIAO", "REGIÕES"},
    {"CIDADE", "CIDADES"},
    {"SEGMENTO", "SEGMENTOS"},
    {"SEGCLI", "SEGMENTOS DOS CLIENTES"},
    {"SUBTRIEMPCLI", "SUBSTITUIÇÃO TRIBUTÁRIA DOS CLIENTES"},
    {"CONREM", "CONTA DE FTP"},
    {"CONTPED", "NÚMEROS DE PEDIDO RESERVADOS"},
};

QString whatOf(const QString &table)
{
    for (const TableWhat &entry : kWhat) {
        // The names are plain ASCII, while the descriptions hold accents and must be read as
        // UTF-8.
        if (table == QLatin1String(entry.table))
            return QString::fromUtf8(entry.what);
    }
    return table;
}

// The tables of the master-data database, those the user knows best first.
QStringList masterDataTables()
{
    QStringList tables;
    for (const TableWhat &entry : kWhat)
        tables << QString::fromLatin1(entry.table);
    // Adds the schema's other master-data tables, so a new one is counted even if nobody gave it a
    // description. The contains test keeps a table from being listed twice.
    for (const TableDef &table : schemaTables()) {
        if (table.database == Database::MasterData && !tables.contains(table.name))
            tables << table.name;
    }
    return tables;
}

// The rows of a table; 0 for a table the database lacks (an older one), which the other one's
// rows then replace all the same.
qint64 rowsOf(FbConnection &db, const QString &table)
{
    // Asked first because counting a missing table would be an error. Firebird keeps unquoted
    // names in capitals, so the name must be passed in capitals to be found.
    Statement exists(db, QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"));
    if (exists.scalar({table}).isNull())
        return 0;
    // A table name cannot be a statement parameter, so it is put into the text.
    return Statement(db, QStringLiteral("select count(*) from %1").arg(table)).scalar().toLongLong(); // our own name
}

// The highest order number reserved in a database, 0 when none.
qint64 lastReserved(FbConnection &db)
{
    // Covers both a missing table and an empty one, for which max would give null.
    if (rowsOf(db, QStringLiteral("CONTPED")) == 0)
        return 0;
    return Statement(db, QStringLiteral("select max(PEDIDO) from CONTPED")).scalar().toLongLong();
}

// ", MANTIDA A DESTE COMPUTADOR" after a table whose rows of this computer stay.
QString keptText(const MasterDataCount &count)
{
    // Nothing kept adds nothing to the line, one row takes the singular, and 3 rows give ",
    // MANTIDAS AS 3 DESTE COMPUTADOR".
    if (count.kept == 0)
        return {};
    if (count.kept == 1)
        return QStringLiteral(", MANTIDA A DESTE COMPUTADOR");
    return QStringLiteral(", MANTIDAS AS %1 DESTE COMPUTADOR").arg(count.kept);
}

} // namespace

std::vector<MasterDataCount> countMasterDataRows(FbConnection &here, const QString &centralCopy, const AccountsKept &kept)
{
    // The copy is read through a local connection that ends with this function, while the caller's
    // connection stays on its own database.
    FbConnection copy(QStringLiteral("ContaCopia"));
    const FirebirdCredentials credentials = firebirdCredentials();
    copy.setCredentials(credentials.user, credentials.password);
    copy.setDatabase(centralCopy);
    std::vector<MasterDataCount> counts;
    for (const QString &table : masterDataTables()) {
        MasterDataCount count{table, whatOf(table), rowsOf(here, table), rowsOf(copy, table)};
        // Only the accounts table has rows merged into the copy. kept counts all of them, added
        // just those the copy lacked, and only added raises the total in after().
        if (table == kept.table) {
            count.kept = static_cast<qint64>(kept.rows.size());
            count.added = kept.added;
        }
        // This computer's highest reservation stays when the copy's numbering is behind it.
        if (table == QLatin1String("CONTPED") && lastReserved(here) > lastReserved(copy)) {
            // With 1200 as the highest number here and 1150 in the copy, one row is kept and also
            // counts as added, so after() is the copy's count plus one. Equal numbers keep
            // nothing.
            count.kept = 1;
            count.added = 1;
        }
        if (count.here != 0 || count.central != 0)
            counts.push_back(std::move(count));
    }
    return counts;
}

QString masterDataReplacementQuestion(const std::vector<MasterDataCount> &counts)
{
    // Each arg fills the lowest number still open, so the calls must stay in the order %1 to %4.
    // The fourth is often empty.
    QStringList lines;
    for (const MasterDataCount &count : counts)
        lines << QStringLiteral("- %1: %2 NESTE COMPUTADOR, %3 NA CENTRAL%4")
                     .arg(count.what)
                     .arg(count.here)
                     .arg(count.central)
                     .arg(keptText(count));
    return QStringLiteral("A ATUALIZAÇÃO SUBSTITUI OS CADASTROS DESTE COMPUTADOR PELOS DA CENTRAL:\n")
        + lines.join(QLatin1Char('\n')) + QStringLiteral("\nDESEJA ATUALIZAR? RESPONDENDO NÃO, NADA É ALTERADO.");
}

QString masterDataReplacedNotice(const std::vector<MasterDataCount> &counts)
{
    QStringList lines;
    // The last figure is after() and not the copy's count: 40 rows in the copy and 2 added ones
    // are told as 42.
    for (const MasterDataCount &count : counts)
        lines << QStringLiteral("- %1: %2 ANTES, %3 AGORA").arg(count.what).arg(count.here).arg(count.after());
    return QStringLiteral("CADASTROS SUBSTITUÍDOS PELOS DA CENTRAL:\n") + lines.join(QLatin1Char('\n'));
}

} // namespace repquib
