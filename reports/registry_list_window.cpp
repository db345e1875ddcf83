/*
 * Prints one registry list, chosen by window number from RegistryList. The constructor passes on
 * std::out_of_range for a number that has no list.
 */
#include "reports/registry_list_window.h"

#include "reports/registry_lists.h"
#include "reports/report_run.h"

namespace repquib {

TelaListaCadastro::TelaListaCadastro(TDMTab &dm, int number, QWidget *parent)
    : TelaRelatorio(dm, number, parent), TLista(RegistryList::of(number).rows())
{
}

void TelaListaCadastro::Relatorio(const ReportRequest &request)
{
    const RegistryList &list = RegistryList::of(definicao().number);
    // All three filter memos are switched off because build() takes no request: no filter narrows
    // the list.
    imprimeRelatorio(request, TLista, list.layout(), list.title, FilterMemos{false, false, false},
                     [&](ReportRun &run) { list.build(dm(), TLista, run.progress()); });
}

} // namespace repquib
