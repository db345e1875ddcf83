#pragma once

#include "ui/template/selection_filter_conditions.h"
#include "ui/template/selection_filter_values.h"

#include <QPointer>
#include <QScrollArea>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace repquib {

class SharedQuery;
class TDMTab;

// The values in which the windows' selection filters differ.
struct SelectionFilterParameters {
    QList<FilterOffer> offers;               // the filters shown, top to bottom
    bool focusAfterPick = false;             // a manufacturer, sales-person or client pick ends in DatPedIni
    bool collectionLookupGetsCodRep = false; // the collection lookup lists CodRepFil's collections only
    bool classLookupGetsCodRep = true;       // the class lookup lists CodRepFil's classes only
};

// The caption of a filter's picker where the window gives none: "FILTRAR POR CLIENTE"...
QString defaultFilterCaption(Filtro filtro);

// The selection filters of a report window: per offered filter a trio of a picker
// "FILTRAR POR ...", a red label with the chosen name or "SEM FILTRO" and an undo
// button "Desfazer". A picker opens its lookup modally and takes the row the lookup
// leaves current; a pick that cannot be read leaves the filter empty. The report run
// reads the window's fields through campos() and its conditions through condicoes().
class FiltroSelecao : public QWidget {
    Q_OBJECT
public:
    FiltroSelecao(TDMTab &dm, SelectionFilterParameters parameters, QWidget *parent = nullptr);

    // The window's fields CodRepFil, CodVenFil, CodCliFil, CodRegFil, ColFil, ClaFil, CodClafil.
    SelectionFilterValues &campos() { return m_values; }
    const SelectionFilterValues &campos() const { return m_values; }
    const SelectionFilterParameters &parameters() const { return m_parameters; }

    // The window's widgets that the picks touch: the period's start field, which takes
    // the focus after a pick where the window says so, and the work area, whose
    // horizontal scroll bar is hidden again after a lookup.
    void setCampoFoco(QWidget *DatPedIni) { m_focus = DatPedIni; }
    void setAreaDeTrabalho(QScrollArea *ScrollBox1) { m_workArea = ScrollBox1; }

    bool oferece(Filtro filtro) const { return trio(filtro).picker != nullptr; }
    // The trio's widgets (FiltraCli, FCli, DesfazCli...); null for a filter not offered.
    QPushButton *botaoFiltro(Filtro filtro) const { return trio(filtro).picker; }
    QLabel *rotulo(Filtro filtro) const { return trio(filtro).label; }
    QPushButton *botaoDesfazer(Filtro filtro) const { return trio(filtro).undo; }

    // The picker: opens the filter's lookup and keeps its pick.
    void Escolhe(Filtro filtro);
    // "Desfazer": the filter empty, its label "SEM FILTRO"; nothing opens, the focus stays.
    void Desfaz(Filtro filtro);

    // The conditions of the filters that are set, for the report's query.
    QList<FilterCondition> condicoes() const { return filterConditions(m_values, m_parameters.offers); }

private:
    struct Trio {
        QPushButton *picker = nullptr;
        QLabel *label = nullptr;
        QPushButton *undo = nullptr;
    };

    void buildTrio(const FilterOffer &offer, int row);
    const Trio &trio(Filtro filtro) const { return m_trios[static_cast<std::size_t>(filtro)]; }

    void escolheRepresentada();
    void escolheComConsulta(Filtro filtro, int lookup, SharedQuery &query);
    void escolheRegiao();
    void escolheColecao();
    void escolheClasse();

    void abreConsulta(int lookup, const QVariantMap &inputs = {});
    void guarda(Filtro filtro, const std::optional<FilterPick> &pick);
    void mostraRotulo(Filtro filtro);
    void focoNoPeriodo();
    void escondeBarraHorizontal();

    TDMTab &m_dm;
    SelectionFilterParameters m_parameters;
    SelectionFilterValues m_values;
    std::array<Trio, kTodosOsFiltros.size()> m_trios{};
    QPointer<QWidget> m_focus;
    QPointer<QScrollArea> m_workArea;
};

} // namespace repquib
