#include "app/taken_over_switches.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/firebird_settings.h"
#include "data/option_flags.h"
#include "data/statement.h"
#include "orders/posted_switches.h"
#include "orders/switch_change_figures.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <set>
#include <vector>

namespace repquib {

namespace {

const QString kRows = QStringLiteral("PAREMP");
const QString kCode = QStringLiteral("CODIGO");
const QString kSwitches = QStringLiteral("PARAMETRO");

// Every manufacturer's switch string; a manufacturer without a row has all switches off.
std::map<int, QString> switchStrings(FbConnection &masterData)
{
    std::map<int, QString> strings;
    Statement rows(masterData, QStringLiteral("select CODIGO, PARAMETRO from PAREMP"));
    rows.exec();
    while (rows.next())
        strings[rows.value(0).toInt()] = rows.value(1).toString();
    return strings;
}

QString switchesOf(const std::map<int, QString> &strings, int code)
{
    const auto found = strings.find(code);
    return found == strings.end() ? ManufacturerFlags::blank() : found->second;
}

// The strings a mark holds; nothing when it cannot be read.
std::optional<std::map<int, QString>> readMark(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue rows = document.object().value(kRows);
    if (!rows.isArray())
        return std::nullopt;
    std::map<int, QString> before;
    for (const QJsonValue &value : rows.toArray()) {
        const QJsonObject row = value.toObject();
        if (!row.value(kCode).isDouble() || !row.value(kSwitches).isString())
            return std::nullopt;
        before[row.value(kCode).toInt()] = row.value(kSwitches).toString();
    }
    return before;
}

// Whether the strings a mark holds name a manufacturer whose switches in place store other figures
// than the ones named: a mark that names none of them (a manufacturer without orders, or the
// switches in place again) tells nothing of the switches that did change.
bool namesAChange(const std::map<int, QString> &before, const std::map<int, QString> &now)
{
    for (const auto &[code, switches] : before) {
        if (switchesChangeFigures(ManufacturerFlags(switches), ManufacturerFlags(switchesOf(now, code))))
            return true;
    }
    return false;
}

// The manufacturers of the orders stored here.
std::vector<int> manufacturersWithOrders(FbConnection &main)
{
    std::vector<int> codes;
    Statement rows(main, QStringLiteral("select distinct CODIGOFORNECEDOR from CAPPED where CODIGOFORNECEDOR is not null"));
    rows.exec();
    while (rows.next())
        codes.push_back(rows.value(0).toInt());
    return codes;
}

} // namespace

QString takenOverSwitchesMarkOf(const QString &masterDataFile)
{
    return masterDataFile + QStringLiteral(".valores");
}

TakenOverSwitches TakenOverSwitches::plan(FbConnection &here, const QString &copy)
{
    FbConnection received(QStringLiteral("ParametrosRecebidos"));
    const FirebirdCredentials credentials = firebirdCredentials();
    received.setCredentials(credentials.user, credentials.password);
    received.setDatabase(copy);
    const std::map<int, QString> now = switchStrings(here);
    const std::map<int, QString> coming = switchStrings(received);
    std::set<int> codes;
    for (const auto &strings : {now, coming}) {
        for (const auto &row : strings)
            codes.insert(row.first);
    }

    TakenOverSwitches out;
    for (const int code : codes) {
        const QString before = switchesOf(now, code);
        if (switchesChangeFigures(ManufacturerFlags(before), ManufacturerFlags(switchesOf(coming, code))))
            out.m_before[code] = before;
    }
    return out;
}

CopyResult TakenOverSwitches::keep(TDMTab &dm) const
{
    // The orders with a posting keep the switches they were stored under before anything is
    // swapped: whatever becomes of the mark, they are shown and printed as posted.
    try {
        FbTransaction transaction(dm.DalmorQuib);
        for (const auto &[code, before] : m_before)
            keepSwitchesOfPostedOrders(dm.DalmorQuib, code, ManufacturerFlags(before));
        transaction.commit();
    } catch (const DbError &error) {
        return CopyResult::failure(error.message());
    }
    QJsonArray rows;
    for (const auto &[code, before] : m_before)
        rows.append(QJsonObject{{kCode, code}, {kSwitches, before}});
    const QString mark = takenOverSwitchesMarkOf(dm.DalmorQuibTransFB.database());
    if (CopyResult written = writeFileSafely(mark, QJsonDocument(QJsonObject{{kRows, rows}}).toJson()); !written.ok)
        return written;
    return syncFolderOf(mark);
}

QString TakenOverFigures::notice() const
{
    if (!markUnreadable)
        return {};
    return QStringLiteral("OS PARÂMETROS DAS REPRESENTADAS GUARDADOS ANTES DA ATUALIZAÇÃO DA CENTRAL NÃO PUDERAM SER "
                          "LIDOS - OS VALORES DE TODOS OS PEDIDOS SEM LANÇAMENTO (%1) FORAM GRAVADOS DE NOVO PELOS "
                          "PARÂMETROS ATUAIS")
        .arg(stored);
}

TakenOverFigures storeFiguresOfTakenOverSwitches(TDMTab &dm)
{
    const QString mark = takenOverSwitchesMarkOf(dm.DalmorQuibTransFB.database());
    if (!QFileInfo::exists(mark))
        return {};
    TakenOverFigures out;
    std::optional<std::map<int, QString>> before = readMark(mark);
    const std::map<int, QString> now = switchStrings(dm.DalmorQuibTransFB);
    if (before && !namesAChange(*before, now))
        before.reset();
    // An order waiting for its calculation takes its stock as it is calculated.
    FbTransaction transaction(dm.DalmorQuib, dm.DalmorQuibTransFB);
    if (before) {
        for (const auto &[code, switches] : *before)
            out.stored += storeFiguresForSwitches(dm, code, ManufacturerFlags(switches),
                                                  ManufacturerFlags(switchesOf(now, code)));
    } else {
        // A mark that cannot be read (cut short, emptied, naming no change) tells no switches the
        // orders were stored under: every manufacturer's orders without a posting are calculated
        // by the ones in place from what was typed, which leaves those calculated by them as they
        // are. Those with a posting kept their switches before the swap.
        out.markUnreadable = true;
        for (const int code : manufacturersWithOrders(dm.DalmorQuib))
            out.stored += storeFiguresAgain(dm, code, ManufacturerFlags(switchesOf(now, code)));
    }
    transaction.commit();
    QFile::remove(mark);
    return out;
}

} // namespace repquib
