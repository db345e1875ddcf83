#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace repquib {

class FbConnection;
class SharedQuery;
class TDMTab;

// The three percentage tables, one design: a row per key of manufacturer, sales person
// and/or client, with a percentage and, for commissions, the release flag.
struct TabelaPercentualDef {
    QString table;          // "VENREPCOM"
    QString percentColumn;  // "PERCOM" or "PER"
    bool salesPerson;       // CODVEN is part of the key
    bool client;            // CODCLI is part of the key
    bool release;           // the CONCOM flag

    static const TabelaPercentualDef &venRepCom(); // 064: manufacturer x sales person
    static const TabelaPercentualDef &venRepCli(); // 080: manufacturer x sales person x client
    static const TabelaPercentualDef &subTriEmpCli(); // 084: tax substitution by manufacturer x client
};

struct ChavePercentual {
    int rep = 0;
    int ven = 0;
    int cli = 0;
};

struct LinhaPercentual {
    ChavePercentual key;
    double percent = 0;
    bool release = false;
};

// Reads and writes one table. Every value is bound; each write is one transaction.
class TabelaPercentual {
public:
    TabelaPercentual(TDMTab &dm, const TabelaPercentualDef &def);
    ~TabelaPercentual();

    const TabelaPercentualDef &def() const { return m_def; }
    FbConnection &connection() const;

    std::optional<LinhaPercentual> find(const ChavePercentual &key);
    // Updates the row of the key, or adds it when the table has none.
    void save(const LinhaPercentual &row);
    // False when there was no row of that key.
    bool remove(const ChavePercentual &key);

    // Opens a query on the rows of a manufacturer (and sales person / client when given
    // and part of the key), in key order; rep 0 lists the whole table.
    void list(SharedQuery &query, int rep, std::optional<int> ven = std::nullopt, std::optional<int> cli = std::nullopt);
    // The key and values of a listed row; nothing when a code cannot be read.
    std::optional<LinhaPercentual> rowOf(const SharedQuery &query) const;

private:
    QString keyCondition() const;
    void bindKey(SharedQuery &query, const ChavePercentual &key) const;

    TDMTab &m_dm;
    const TabelaPercentualDef &m_def;
};

// A percentage typed with a decimal comma; nothing when it is not a number (an empty
// text included). "12,5" reads 12.5.
std::optional<double> percentualDigitado(const QString &text);
// Shown as "##0.00" with a decimal comma.
QString percentualTexto(double value);

} // namespace repquib
