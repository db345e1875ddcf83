#pragma once

#include "data/shared_query.h"
#include "ui/template/window_catalog.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace repquib::testing {

// Takes the place of a lookup window while it lives. Opening it records the inputs,
// opens the lookup's query on its statement (none: the caller opened it already) and
// leaves it on the row with the chosen code, or closes it so that nothing can be read.
class StandInLookup {
public:
    StandInLookup(int number, SharedQuery &query, QString sql = {})
        : m_number(number), m_query(query), m_sql(std::move(sql))
    {
        registerWindow(m_number, WindowOpener([this](const QVariantMap &in) {
                           inputs << in;
                           if (!m_sql.isEmpty()) {
                               m_query.setSql(m_sql);
                               m_query.open();
                           }
                           if (m_code)
                               m_query.locate(QStringLiteral("CODIGO"), *m_code);
                           else
                               m_query.close();
                           return QVariantMap();
                       }));
    }
    ~StandInLookup() { registerWindow(m_number, WindowOpener()); }
    StandInLookup(const StandInLookup &) = delete;
    StandInLookup &operator=(const StandInLookup &) = delete;

    void pick(int code) { m_code = code; }
    void fail() { m_code.reset(); }

    QList<QVariantMap> inputs;

private:
    int m_number;
    SharedQuery &m_query;
    QString m_sql;
    std::optional<int> m_code;
};

} // namespace repquib::testing
