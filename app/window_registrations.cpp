#include "app/window_registrations.h"

#include "app/arqdir.h"
#include "catalogue/class_registration_024.h"
#include "catalogue/collection_registration_028.h"
#include "catalogue/colour_registration_026.h"
#include "catalogue/colour_window_035.h"
#include "catalogue/payment_condition_window_038.h"
#include "catalogue/price_window_034.h"
#include "catalogue/product_window_032.h"
#include "catalogue/size_grid_registration_030.h"
#include "catalogue/size_window_036.h"
#include "main_window/charts_menu_059.h"
#include "main_window/main_window_001.h"
#include "main_window/maintenance_menu_020.h"
#include "main_window/reports_menu_054.h"
#include "dispatch/dispatch_window_007.h"
#include "exchange/central_copy_window_092.h"
#include "exchange/dropbox_export_window_047.h"
#include "exchange/dropbox_reception_window_048.h"
#include "exchange/ftp_export_window_042.h"
#include "exchange/ftp_reception_window_043.h"
#include "exchange/remote_update/update_publisher_window_046.h"
#include "exchange/server_link/external_update_window_105.h"
#include "finance/debit_settlement_window_079.h"
#include "finance/invoice_posting_window_045.h"
#include "finance/order_cycle_list_082.h"
#include "finance/settlement_dialog_083.h"
#include "order_query/order_query_window_003.h"
#include "orders/order_recovery_window_041.h"
#include "orders/order_window_037.h"
#include "order_items/item_launch_panels_037.h"
#include "order_items/item_list_window_040.h"
#include "ui/template/message_window.h"
#include "ui/template/window_catalog.h"
#include "data/client_module.h"
#include "data/dmservidor.h"
#include "data/dmtab.h"
#include "exchange/server_link/server_link_operations.h"
#include "printout/order_by_email.h"
#include "printout/order_printout_entry.h"
#include "printout/plain_text_printout.h"
#include "mail/address_book_window_072.h"
#include "mail/attachment_list.h"
#include "mail/email_folder.h"
#include "mail/email_settings_window_066.h"
#include "mail/email_window_002.h"
#include "mail/segment_email_077.h"
#include "mail/signature_window_071.h"
#include "reports/abc_curve_report_101.h"
#include "reports/carriers_report_058.h"
#include "reports/client_debits_report_081.h"
#include "reports/clients_by_region_report_062.h"
#include "reports/clients_last_order_report_065.h"
#include "reports/clients_report_055.h"
#include "reports/commission_forecast_report_063.h"
#include "reports/daily_sales_chart_103.h"
#include "reports/invoiced_commission_report_078.h"
#include "reports/lots_report_102.h"
#include "reports/manufacturers_report_057.h"
#include "reports/orders_in_period_report_053.h"
#include "reports/product_list_report_091.h"
#include "reports/product_share_report_074.h"
#include "reports/products_by_class_report_099.h"
#include "reports/programmed_orders_report_070.h"
#include "reports/purchase_sale_price_report_098.h"
#include "reports/sales_people_chart_060.h"
#include "reports/sales_people_report_056.h"
#include "reports/stock_entries_report_100.h"
#include "reports/yearly_chart_061.h"
#include "registrations/carrier_registration_013.h"
#include "registrations/city_registration_018.h"
#include "registrations/client_group_registration_016.h"
#include "registrations/client_location_map_073.h"
#include "registrations/client_registration_008.h"
#include "registrations/client_segments_window_076.h"
#include "registrations/contacts_registration_093.h"
#include "registrations/manufacturer_registration_022.h"
#include "registrations/own_company_window_021.h"
#include "registrations/percentage_table_window.h"
#include "registrations/region_registration_014.h"
#include "registrations/segment_registration_075.h"
#include "registrations/sales_person_registration_012.h"
#include "registrations/system_users.h"
#include "registrations/user_registration_049.h"
#include "spreadsheets/client_export_window_044.h"
#include "spreadsheets/client_import_window_050.h"
#include "spreadsheets/product_import_window_051.h"
#include "spreadsheets/stock_import_window_104.h"
#include "stock/lot_window_097.h"
#include "stock/order_loading_window_095.h"
#include "stock/stock_entry_window_096.h"
#include "ui/lookup/carrier_lookup_010.h"
#include "ui/lookup/city_lookup_019.h"
#include "ui/lookup/class_lookup_025.h"
#include "ui/lookup/client_group_lookup_017.h"
#include "ui/lookup/client_lookup_031.h"
#include "ui/lookup/collection_lookup_029.h"
#include "ui/lookup/colour_lookup_027.h"
#include "ui/lookup/contact_lookup_094.h"
#include "ui/lookup/manufacturer_lookup_023.h"
#include "ui/lookup/product_lookup_033.h"
#include "ui/lookup/region_lookup_011.h"
#include "ui/lookup/sales_person_lookup_009.h"

#include <QDir>
#include <QLabel>

namespace repquib {

namespace {

// Shows a window of the screen template modally; it is freed when the call returns.
template <typename Window, typename... Args>
void showModal(Args &&...args)
{
    Window window(*DMTab, std::forward<Args>(args)...);
    window.exec();
}

// Shows a product association window under its heading.
template <typename Window>
QVariantMap showAssociation(const QVariantMap &inputs)
{
    Window window(*DMTab);
    window.Lp->setText(inputs.value(QStringLiteral("Lp")).toString());
    window.exec();
    return {};
}

// The maintenance windows that a user with "Restringir acesso" cannot open.
template <typename Window>
void showGuarded(int number)
{
    if (!accessAllowed(*DMTab, number)) {
        MostraMensagem(accessRefusedMessage());
        return;
    }
    showModal<Window>();
}

// Opens a lookup with its caller fields set from the inputs; the pick stays on its query.
template <typename Lookup>
void registerLookup(int number, void (*setInputs)(Lookup &, const QVariantMap &) = nullptr)
{
    registerWindow(number, WindowOpener([setInputs](const QVariantMap &inputs) {
                       auto *lookup = new Lookup(*DMTab);
                       if (setInputs)
                           setInputs(*lookup, inputs);
                       AbreConsulta(lookup);
                       return QVariantMap();
                   }));
}

} // namespace

void registerApplicationWindows()
{
    registerLookup<TRepForDet009>(9);
    registerLookup<TRepForDet010>(10);
    registerLookup<TRepForDet011>(11);
    registerLookup<TRepForDet017>(17);
    registerLookup<TRepForDet019>(19);
    registerLookup<TRepForDet023>(23, [](TRepForDet023 &w, const QVariantMap &in) {
        w.Todas = in.value(QStringLiteral("Todas")).toInt();
    });
    registerLookup<TRepForDet025>(25, [](TRepForDet025 &w, const QVariantMap &in) {
        w.CodRep = in.value(QStringLiteral("CodRep")).toInt();
    });
    registerLookup<TRepForDet027>(27);
    registerLookup<TRepForDet029>(29, [](TRepForDet029 &w, const QVariantMap &in) {
        w.CodRep = in.value(QStringLiteral("CodRep")).toInt();
    });
    registerLookup<TRepForDet031>(31, [](TRepForDet031 &w, const QVariantMap &in) {
        w.ConAti = in.value(QStringLiteral("ConAti")).toInt();
        w.CliPos = in.value(QStringLiteral("CliPos")).toInt();
    });
    registerLookup<TRepForDet033>(33, [](TRepForDet033 &w, const QVariantMap &in) {
        w.CodLinhaS = in.value(QStringLiteral("CodLinhaS")).toInt();
        w.CodClasseS = in.value(QStringLiteral("CodClasseS")).toInt();
        w.SeqUsuarioS = in.value(QStringLiteral("SeqUsuarioS")).toInt();
        w.NumLer = in.value(QStringLiteral("NumLer")).toInt();
        w.FilProTra = in.value(QStringLiteral("FilProTra")).toString();
        w.FilColTra = in.value(QStringLiteral("FilColTra")).toString();
        w.FilClaTra = in.value(QStringLiteral("FilClaTra")).toInt();
        w.FilRepTra = in.value(QStringLiteral("FilRepTra")).toInt();
    });
    registerLookup<TRepForDet094>(94);

    // The registrations of the maintenance menu.
    registerWindow(8, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet008 window(*DMTab);
                       window.Cod = inputs.value(QStringLiteral("Cod")).toInt();
                       window.CodCliTra = inputs.value(QStringLiteral("CodCliTra")).toInt();
                       window.exec();
                       return QVariantMap();
                   }));
    registerWindow(12, [] { showGuarded<TRepForDet012>(12); });
    registerWindow(13, [] { showModal<TRepForDet013>(); });
    registerWindow(14, [] { showModal<TRepForDet014>(); });
    registerWindow(21, [] { showGuarded<TRepForDet021>(21); });
    registerWindow(22, [] { showGuarded<TRepForDet022>(22); });
    registerWindow(16, [] { showModal<TRepForDet016>(); });
    registerWindow(18, [] { showModal<TRepForDet018>(); });
    registerWindow(93, [] { showModal<TRepForDet093>(); });
    registerWindow(75, [] { showModal<TRepForDet075>(); });
    // The client location map, for the client current in the main window's list.
    registerWindow(73, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet073 window(*DMTab);
                       window.CodCliTra = inputs.value(QStringLiteral("CodCliTra")).toInt();
                       window.exec();
                       return QVariantMap();
                   }));
    registerWindow(76, [] { showModal<TRepForDet076>(); });
    registerWindow(38, [] { showModal<TRepForDet038>(); });
    registerWindow(32, [] { showModal<TRepForDet032>(); });
    registerWindow(24, [] { showModal<TRepForDet024>(); });
    registerWindow(26, [] { showModal<TRepForDet026>(); });
    registerWindow(28, [] { showModal<TRepForDet028>(); });
    registerWindow(30, [] { showModal<TRepForDet030>(); });
    // The product's prices, colours and sizes, for the product on which QPro stands;
    // "Lp" is their heading.
    registerWindow(34, WindowOpener([](const QVariantMap &inputs) { return showAssociation<TRepForDet034>(inputs); }));
    registerWindow(35, WindowOpener([](const QVariantMap &inputs) { return showAssociation<TRepForDet035>(inputs); }));
    registerWindow(36, WindowOpener([](const QVariantMap &inputs) { return showAssociation<TRepForDet036>(inputs); }));
    registerWindow(49, [] {
        if (!accessAllowed(*DMTab, 49)) {
            MostraMensagem(accessRefusedMessage());
            return;
        }
        TRepForDet049 window(*DMTab);
        window.GuardaCaminhoLocal = RepFor001 ? RepFor001->fields.GuardaCaminhoLocal : QString();
        window.exec();
    });
    registerWindow(64, [] { showModal<TRepForDet064>(); });
    registerWindow(80, [] { showModal<TRepForDet080>(); });
    registerWindow(84, [] { showModal<TRepForDet084>(); });
    // Stock: entry by supplier invoice, lot maintenance and the loading of orders.
    registerWindow(50, [] { showModal<TRepForDet050>(); });
    registerWindow(51, [] { showModal<TRepForDet051>(); });
    registerWindow(104, [] { showModal<TRepForDet104>(); });
    registerWindow(44, [] { showModal<TRepForDet044>(); });
    registerWindow(95, [] { showModal<TRepForDet095>(); });
    registerWindow(96, [] { showModal<TRepForDet096>(); });
    registerWindow(97, [] { showModal<TRepForDet097>(); });
    // The recovery of an order from one of its XML copies.
    registerWindow(41, [] { showModal<TRepForDet041>(); });
    // The central office's update publication into the Dropbox folder.
    registerWindow(46, [] { showModal<TRepForDet046>(); });
    // The update of an outside computer from the server and the replica database.
    registerWindow(105, [] { showModal<TRepForDet105>(); });

    registerWindow(20, [] { showModal<TRepForDet020>(RepFor001 ? RepFor001->fields.Par : QString()); });
    registerWindow(54, [] { showModal<TRepForDet054>(); });
    registerWindow(59, [] { showModal<TRepForDet059>(); });

    // The report and chart windows of the reports and charts menus.
    registerWindow(53, [] { showModal<TRepForDet053>(); });
    registerWindow(55, [] { showModal<TRepForDet055>(); });
    registerWindow(56, [] { showModal<TRepForDet056>(); });
    registerWindow(57, [] { showModal<TRepForDet057>(); });
    registerWindow(58, [] { showModal<TRepForDet058>(); });
    registerWindow(60, [] { showModal<TRepForDet060>(); });
    registerWindow(61, [] { showModal<TRepForDet061>(); });
    registerWindow(62, [] { showModal<TRepForDet062>(); });
    registerWindow(63, [] { showModal<TRepForDet063>(); });
    registerWindow(65, [] { showModal<TRepForDet065>(); });
    registerWindow(70, [] { showModal<TRepForDet070>(); });
    registerWindow(74, [] { showModal<TRepForDet074>(); });
    registerWindow(78, [] { showModal<TRepForDet078>(); });
    registerWindow(81, [] { showModal<TRepForDet081>(); });
    registerWindow(91, [] { showModal<TRepForDet091>(); });
    registerWindow(98, [] { showModal<TRepForDet098>(); });
    registerWindow(99, [] { showModal<TRepForDet099>(); });
    registerWindow(100, [] { showModal<TRepForDet100>(); });
    registerWindow(101, [] { showModal<TRepForDet101>(); });
    registerWindow(102, [] { showModal<TRepForDet102>(); });
    registerWindow(103, [] { showModal<TRepForDet103>(); });
    // The e-mail window, through which every mailing goes. Inputs: the fields of
    // EmailFormInputs ("edtTo", "edtSubject", "ComCopia", "edtBCC", "Memo1", "NaoFazAss",
    // "Anexo", "NaoVerAnexo", "RetornaImediato") and "Anexos", a list of full paths.
    // Output: "Enviado", true when the message went out. The attachment list
    // "Anexo.TXT" that it read is deleted once it has closed.
    registerWindow(2, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet002 window(*DMTab);
                       window.setInputs(emailFormInputsFrom(inputs));
                       window.exec();
                       if (window.NaoVerAnexo != 9)
                           removeAttachmentList(emailFolder(*DMTab));
                       return QVariantMap{{QStringLiteral("Enviado"), window.Enviado}};
                   }));
    registerWindow(66, [] { showModal<TRepForDet066>(); });
    registerWindow(71, [] { showModal<TRepForDet071>(); });
    registerWindow(72, [] { showModal<TRepForDet072>(); });
    registerWindow(77, [] { showModal<TRepForDet077>(); });
    // The order window, for a new order of a client or on an existing order.
    registerWindow(37, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet037 window(*DMTab);
                       window.PedTra = inputs.value(QStringLiteral("PedTra")).toInt();
                       window.Cond = inputs.value(QStringLiteral("Cond")).toInt();
                       window.CodCli = inputs.value(QStringLiteral("CodCli")).toInt();
                       window.setTitleLine(inputs.value(QStringLiteral("Label12")).toString());
                       window.exec();
                       return QVariantMap();
                   }));
    // The order query window. Inputs: "Pelo001" (1 from the main window), "CodCliFil" and
    // "FCli" (the client filter and its name). Outputs: "PedTra" (the order handed to the
    // main window) and "PedOk" (1: QCapPed stands on the order handed to the order window).
    registerWindow(3, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet003 window(*DMTab);
                       window.Pelo001 = inputs.value(QStringLiteral("Pelo001")).toInt();
                       window.filtraCliente(inputs.value(QStringLiteral("CodCliFil")).toInt(),
                                            inputs.value(QStringLiteral("FCli")).toString());
                       window.exec();
                       return QVariantMap{{QStringLiteral("PedTra"), window.PedTra},
                                          {QStringLiteral("PedOk"), window.PedOk}};
                   }));
    // The dispatch window, which mails the selected orders to their manufacturers.
    registerWindow(7, [] { showModal<TRepForDet007>(); });
    // The export window, which sends the selected orders to the central office by FTP.
    registerWindow(42, [] { showModal<TRepForDet042>(); });
    // The same through the cloud folder's "PEDIDOS".
    registerWindow(47, [] { showModal<TRepForDet047>(); });
    // The central office's reception of those packages, from the FTP server and from the
    // cloud folder.
    registerWindow(43, [] { showModal<TRepForDet043>(); });
    registerWindow(48, [] { showModal<TRepForDet048>(); });
    // The same copied into the central office's database server.
    registerWindow(92, [] {
        TRepForDet092 window(*DMTab);
        if (const auto arqDir = ArqDir::read(QDir::current().filePath(QStringLiteral("ArqDir.txt"))))
            window.linhaSeisArqDir = arqDir->line(6);
        window.exec();
    });
    // The invoice posting, from the maintenance menu's "Baixa pedido/faturamento".
    registerWindow(45, [] { showModal<TRepForDet045>(); });
    // The client-debit settlement, from "Baixa do débito do cliente".
    registerWindow(79, [] { showModal<TRepForDet079>(); });
    // The order cycle list, from "Ciclo do pedido".
    registerWindow(82, [] { showModal<TRepForDet082>(); });
    // The item list of an order, opened from the order window.
    registerWindow(40, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet040 window(*DMTab);
                       window.Pedido = inputs.value(QStringLiteral("Pedido")).toInt();
                       window.CodRep = inputs.value(QStringLiteral("CodRep")).toInt();
                       window.exec();
                       return QVariantMap();
                   }));
    // The settlement dialog of an order.
    registerWindow(83, WindowOpener([](const QVariantMap &inputs) {
                       TRepForDet083 window(*DMTab);
                       window.Pedido = inputs.value(QStringLiteral("Pedido")).toInt();
                       window.exec();
                       return QVariantMap();
                   }));

    // The order printout, for the order window's preview and PDF export.
    registerOrderPrintoutOperations();
    // The order window's "MAIS VENDIDOS" and "DO EXCEL" panels.
    registerItemLaunchPanels();
    // Mailing the order's PDF to its client, and the plain-text printout.
    registerOrderByEmailOperation();
    registerPlainTextPrintoutOperation();
    // Receiving from the remote application server and the check for orders waiting (F9).
    registerServerLinkOperations([]() -> std::optional<ServerLinkContext> {
        if (!DMTab || !DMServidor || !ClientModule1 || !RepFor001)
            return std::nullopt;
        return ServerLinkContext{*DMTab, *DMServidor, ClientModule1->DSRestConnection1, RepFor001->fields.PorSer,
                                 RepFor001->notificationCentre(), [](const QString &text) { MostraMensagem(text); }};
    });
}

} // namespace repquib
