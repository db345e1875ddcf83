/*
 * Keeps each filter's value and label text in step: set writes both, clear is a set with empty
 * values, and isSet decides from the value alone, never from the label.
 */
#include "ui/template/selection_filter_values.h"

namespace repquib {

namespace {

// Enum values count from 0 and so index m_labels directly; a new filter needs a further label
// there.
std::size_t slot(Filtro filtro)
{
    return static_cast<std::size_t>(filtro);
}

} // namespace

void SelectionFilterValues::set(Filtro filtro, const FilterPick &pick)
{
    switch (filtro) {
    case Filtro::Representada:
        CodRepFil = pick.code;
        break;
    case Filtro::Vendedor:
        CodVenFil = pick.code;
        break;
    case Filtro::Cliente:
        CodCliFil = pick.code;
        break;
    case Filtro::Regiao:
        CodRegFil = pick.code;
        break;
    case Filtro::Colecao:
        ColFil = pick.text;
        break;
    case Filtro::Classe:
        // The class keeps text and code, but isSet and the report's condition go by the code.
        ClaFil = pick.text;
        CodClafil = pick.code;
        break;
    }
    m_labels[slot(filtro)] = pick.label;
}

void SelectionFilterValues::clear(Filtro filtro)
{
    set(filtro, FilterPick{0, QString(), semFiltro()});
}

bool SelectionFilterValues::isSet(Filtro filtro) const
{
    switch (filtro) {
    case Filtro::Representada:
        return CodRepFil != 0;
    case Filtro::Vendedor:
        return CodVenFil != 0;
    case Filtro::Cliente:
        return CodCliFil != 0;
    case Filtro::Regiao:
        return CodRegFil != 0;
    case Filtro::Colecao:
        // A collection is known by its text; its pick carries code 0, which is not stored.
        return !ColFil.isEmpty();
    case Filtro::Classe:
        return CodClafil != 0;
    }
    return false;
}

QString SelectionFilterValues::label(Filtro filtro) const
{
    return m_labels[slot(filtro)];
}

} // namespace repquib
