#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace repquib {

class SharedQuery;

// A product of the catalogue as the stock reports name it.
struct CatalogueProduct {
    QString codigo;     // COD_DA_FABRICA
    QString descricao;
    int codLinha = 0;   // the manufacturer
};

// The products of the catalogue by factory code, each looked up once through QPro (left on
// the last code asked for): the first product the database gives for the code, whatever its
// manufacturer, and only when its code is the very one asked for. Throws DbError.
class ProductsByCode {
public:
    explicit ProductsByCode(SharedQuery &QPro);
    std::optional<CatalogueProduct> find(const QString &code);

private:
    SharedQuery &m_QPro;
    QHash<QString, std::optional<CatalogueProduct>> m_known;
};

} // namespace repquib
