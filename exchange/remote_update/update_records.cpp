#include "exchange/remote_update/update_records.h"

#include "exchange/remote_update/client_records.h"
#include "exchange/remote_update/order_import.h"
#include "exchange/remote_update/order_records.h"

namespace repquib {

std::vector<UpdateSectionWriter> salesPersonFileWriters()
{
    return {GravaClientesTexto, GravaPedidosTexto};
}

UpdateImporters salesPersonFileImporters()
{
    UpdateImporters importers;
    importers.emplace("001", std::make_shared<ClientRecordImporter>());
    // Runs are read with the record they follow; any other one is out of place.
    const auto stray = std::make_shared<StrayMemoLineImporter>();
    for (const ClientMemoRun &run : clientMemoRuns())
        importers.emplace(run.code, stray);
    importers.emplace(kOrderRemarkRun, stray);

    const auto orders = std::make_shared<OrderImportState>();
    importers.emplace("006", std::make_shared<OrderHeaderImporter>(orders));
    importers.emplace("007", std::make_shared<OrderRowImporter>(OrderRowImporter::Row::Item, orders));
    importers.emplace("088", std::make_shared<OrderRowImporter>(OrderRowImporter::Row::ItemDiscount, orders));
    importers.emplace("008", std::make_shared<OrderRowImporter>(OrderRowImporter::Row::OrderDiscount, orders));
    return importers;
}

} // namespace repquib
