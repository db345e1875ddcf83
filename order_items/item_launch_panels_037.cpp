#include "order_items/item_launch_panels_037.h"

#include "order_items/best_sellers_panel.h"
#include "order_items/spreadsheet_import_panel.h"
#include "orders/item_launch_panels.h"

namespace repquib {

namespace {

// Wide enough for every column of the ranking and the longest caption.
constexpr int kBestSellersWidth = 900;

// The two panels over the order window's item screen, made when first opened
// and kept while the window lives (the ranking is offered again).
class ScreenLaunchPanels : public ItemLaunchPanels {
public:
    ScreenLaunchPanels(TDMTab &dm, QWidget *screen, Events events) : m_dm(dm), m_screen(screen), m_events(std::move(events)) {}

    void openBestSellers(const OrderContext &order) override
    {
        if (!m_bestSellers) {
            m_bestSellers = new BestSellersPanel(m_dm, m_screen);
            QObject::connect(m_bestSellers, &BestSellersPanel::imported, m_bestSellers, [this] { notify(m_events.imported); });
            QObject::connect(m_bestSellers, &BestSellersPanel::cancelled, m_bestSellers, [this] { cancel(false); });
            QObject::connect(m_bestSellers, &BestSellersPanel::productHanded, m_bestSellers,
                             [this](const ProductRow &product) {
                                 placeToImport();
                                 if (m_events.handed)
                                     m_events.handed(product);
                             });
        }
        // Over the item screen, from its top.
        m_bestSellers->setGeometry(6, 0, std::min(kBestSellersWidth, m_screen->width() - 12),
                                   std::min(std::max(m_bestSellers->height(), 520), m_screen->height()));
        m_bestSellers->MontaMaisVendidos(order);
    }

    void openSpreadsheet(const OrderContext &order) override
    {
        if (!m_spreadsheet) {
            m_spreadsheet = new SpreadsheetImportPanel(m_dm, m_screen);
            QObject::connect(m_spreadsheet, &SpreadsheetImportPanel::imported, m_spreadsheet, [this] { notify(m_events.imported); });
            QObject::connect(m_spreadsheet, &SpreadsheetImportPanel::cancelled, m_spreadsheet, [this] { cancel(true); });
        }
        // Where the product code is typed.
        QPoint place(6, 0);
        if (const QWidget *code = m_screen->findChild<QWidget *>(QStringLiteral("COD_DA_FABRICA")))
            place = code->mapTo(m_screen, QPoint(0, 0));
        place.setX(std::clamp(place.x(), 0, std::max(0, m_screen->width() - m_spreadsheet->width())));
        place.setY(std::clamp(place.y(), 0, std::max(0, m_screen->height() - m_spreadsheet->height())));
        m_spreadsheet->move(place);
        m_spreadsheet->open(order);
    }

    std::optional<ProductRow> nextBestSeller() override
    {
        return m_bestSellers ? m_bestSellers->nextMarked() : std::nullopt;
    }

private:
    // At the left of "F3 - Desc.mult.para todos", from the top of the screen.
    void placeToImport()
    {
        QFrame *panel = m_bestSellers->TelaLanTam();
        int left = m_screen->width() - panel->width();
        if (const QWidget *button = m_screen->findChild<QWidget *>(QStringLiteral("DesMulAll")))
            left = button->mapTo(m_screen, QPoint(0, 0)).x();
        panel->move(std::clamp(left, 0, std::max(0, m_screen->width() - panel->width())), 0);
    }

    void cancel(bool emptyCode)
    {
        if (m_events.cancelled)
            m_events.cancelled(emptyCode);
    }

    static void notify(const std::function<void()> &event)
    {
        if (event)
            event();
    }

    TDMTab &m_dm;
    QWidget *m_screen;
    Events m_events;
    // Children of the screen: it frees them.
    BestSellersPanel *m_bestSellers = nullptr;
    SpreadsheetImportPanel *m_spreadsheet = nullptr;
};

} // namespace

void registerItemLaunchPanels()
{
    setItemLaunchPanelsMaker([](TDMTab &dm, QWidget *screen, ItemLaunchPanels::Events events) {
        return std::make_unique<ScreenLaunchPanels>(dm, screen, std::move(events));
    });
}

} // namespace repquib
