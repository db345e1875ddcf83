#pragma once

#include <QString>

#include <array>

namespace repquib {

// The selection filters a report window can offer.
enum class Filtro { Representada, Vendedor, Cliente, Regiao, Colecao, Classe };

inline constexpr std::array<Filtro, 6> kTodosOsFiltros{Filtro::Representada, Filtro::Vendedor, Filtro::Cliente,
                                                      Filtro::Regiao,       Filtro::Colecao,  Filtro::Classe};

// What a lookup's current row gives a filter: the code (the class's too), the text
// kept in the window's field (collection and class) and the text its label shows.
struct FilterPick {
    int code = 0;
    QString text;
    QString label;
};

// The filter fields of a report window with the texts of their labels. Every field
// starts empty (0 or the empty text) and every label reads "SEM FILTRO".
class SelectionFilterValues {
public:
    static QString semFiltro() { return QStringLiteral("SEM FILTRO"); }

    int CodRepFil = 0;
    int CodVenFil = 0;
    int CodCliFil = 0;
    int CodRegFil = 0;
    QString ColFil;
    QString ClaFil;
    int CodClafil = 0;

    // Keeps a pick in the filter's field and shows its text in the label.
    void set(Filtro filtro, const FilterPick &pick);
    // "Desfazer", and the end of a failed pick: the field empty, the label "SEM FILTRO".
    void clear(Filtro filtro);

    // Whether the filter narrows the report (a code other than 0, a text not empty).
    bool isSet(Filtro filtro) const;
    QString label(Filtro filtro) const;

private:
    std::array<QString, kTodosOsFiltros.size()> m_labels{semFiltro(), semFiltro(), semFiltro(),
                                                         semFiltro(), semFiltro(), semFiltro()};
};

} // namespace repquib
