#pragma once

#include <array>
#include <optional>

namespace repquib {

class SharedQuery;
class TDMTab;

// The sizes (QTamPro), colours (QCorPro) and price-table prices (QPrePro) of the
// product under the cursor of the product lookup. Each of the three queries is opened
// for that product alone; a query that cannot be read is left closed, so its grid
// shows nothing.
class ProductDetails {
public:
    explicit ProductDetails(TDMTab &dm);

    // Shows the details of the current product of products; nothing is read again
    // while it is the product already shown. Returns true when the details changed.
    bool MostraDetalhesProduto(const SharedQuery &products);
    // The next call reads the details again.
    void forget() { m_read = false; }

    // Whether each grid has rows to show: sizes, colours, prices.
    bool sizesShown() const { return m_active[0]; }
    bool coloursShown() const { return m_active[1]; }
    bool pricesShown() const { return m_active[2]; }

private:
    using Key = std::array<int, 3>;

    TDMTab &m_dm;
    bool m_read = false;
    std::optional<Key> m_shown; // null: no product
    std::array<bool, 3> m_active{};
};

} // namespace repquib
