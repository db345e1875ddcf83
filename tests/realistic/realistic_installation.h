#pragma once

#include "catalogue/product_record.h"
#include "tests/test_databases.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace repquib {
struct OwnCompany;
}

namespace repquib::testing {

// How a manufacturer settles commissions: PAGCOM, and PERCOMFAT (nothing: left empty).
struct CommissionTerms {
    int pagCom = 0;
    std::optional<double> perComFat;
};

// One item of an order, as typed on the item screen.
struct RealisticItem {
    ChaveProduto product;
    QString price = QStringLiteral("100,00"); // typed unit price
    double quantity = 1;
    // For a product with a size grid: the grid's letter and the quantity of each of its columns.
    QString tipo;
    std::array<double, 15> sizes{};
    QString colour; // colour or complement; empty: none
    QString percIpi;
    QString unit = QStringLiteral("PAR");
    QString valueDiscount; // "Desc.valor", per piece as typed; empty: none
    QString discountPercent; // "Desconto", the item's own percentage as typed; empty: none
};

// An order as the order window stores it: header, items, calculation, commission percentages.
struct RealisticOrder {
    int manufacturer = 0;
    int client = 0;
    int salesPerson = 0;
    QString condition;
    QDate date{2026, 3, 2};
    std::vector<RealisticItem> items;
    double perComRep = 5;
    double perComVen = 3;
    std::vector<double> orderCascade; // the order's own cascade, typed before the calculation
    QString valueDiscount;            // "Desc. Capa" of the final screen, typed before the calculation; empty: none
};

// A data set as an agency holds it after setting the program up, made through the
// program's own stores (nothing written around them):
// - the own company, saved as its window saves it: USUARIO row 1 and REPRES row 1;
// - manufacturers 2 to 9, one for each PAGCOM 0/1 x PERCOMFAT empty/0/30/100, each at 5 %
//   of commission, with the conditions "A VISTA", "30/60/90" and
//   "1/2/3/4/5/6X/7X/8X/9X/10X"; manufacturer 2 also has size grids;
// - sales people with names of 40 characters in capitals, one releasing his commission at
//   invoicing (CONCOM 1) and one not, each at 3 % for every manufacturer;
// - clients with names of 80 characters and trade names of 50, in capitals;
// - products with codes of 20 characters: one per manufacturer, one with a size grid at
//   manufacturer 2, and one factory code that manufacturers 2 and 3 share.
// Tests add orders (and whatever else they need) through the add functions.
class RealisticInstallation {
public:
    explicit RealisticInstallation(TDMTab &dm);

    TDMTab &dm() const { return m_dm; }

    static constexpr int kOwnCompany = 1;
    static constexpr int kFirstManufacturer = 2;
    static constexpr int kLastManufacturer = 9;
    // The manufacturer with these commission terms.
    static int manufacturer(const CommissionTerms &terms);
    static CommissionTerms termsOf(int manufacturer);
    // The manufacturer with size grids, and the one sharing a factory code with it.
    static constexpr int kWithSizeGrids = 2;
    static constexpr int kSharingCode = 3;

    static QString ownCompanyName();
    static QString manufacturerName(int code);

    // The payment conditions every manufacturer has.
    static QString cashCondition() { return QStringLiteral("A VISTA"); }
    static QString termCondition() { return QStringLiteral("30/60/90"); }
    static QString groupedCondition() { return QStringLiteral("1/2/3/4/5/6X/7X/8X/9X/10X"); }

    // Sales people: CONCOM 0 and CONCOM 1, both at 3 %.
    int salesPerson() const { return m_salesPerson; }
    int releasingSalesPerson() const { return m_releasingSalesPerson; }
    // Clients.
    int client() const { return m_client; }
    int otherClient() const { return m_otherClient; }

    // Products: one of every manufacturer, with no size grid; one of manufacturer 2 with
    // its size grid "A" (sizes 33 to 40); the shared factory code at manufacturers 2 and 3.
    ChaveProduto product(int manufacturer) const;
    static QString productCode(int manufacturer);
    ChaveProduto sizedProduct() const { return m_sizedProduct; }
    static QString sizedProductCode() { return QStringLiteral("SAN-FEM-COURO-GRADE1"); }
    static QStringList sizeTitles();
    ChaveProduto sharedCodeProduct(int manufacturer) const;
    static QString sharedCode() { return QStringLiteral("CAL-2026-OUTONO-0100"); }
    // The product classes: 1 and 2.
    static constexpr int kClass = 1;

    // Changes the own company as its window does: loaded, changed, saved by its store.
    void changeOwnCompany(const std::function<void(OwnCompany &)> &change);
    // Saves this installation's own company (USUARIO and REPRES row 1) as 021 does, for
    // fixtures of their own that a real installation would hold it in as well.
    static void saveOwnCompany(TDMTab &dm);
    // More of the same, as the registration windows store them. Each returns its code.
    int addSalesPerson(const QString &name, double rate, int conCom);
    // A client; `more` adds or replaces values of its record (a delivery address: "RUAENT"...).
    int addClient(const QString &name, const QString &tradeName, const QString &cnpj, const QVariantMap &more = {});
    // A valid CNPJ of branch 0001 for an eight-digit root: "11.222.333/0001-81" for 11222333.
    static QString cnpj(int root);
    // A product of class kClass without sizes; estoque as typed (empty: no stock).
    ChaveProduto addProduct(int manufacturer, const QString &code, const QString &description, const QString &price,
                            const QString &estoque = QString());
    // The sales person's commission for a manufacturer (VENREPCOM), as the percentage window stores it.
    void setCommission(int manufacturer, int salesPerson, double rate, int conCom);

    // Stores an order the way the order window does: a reserved number, the header, each
    // item, the calculation and the commission percentages. Returns its number.
    int addOrder(const RealisticOrder &order);
    // Saves one more item into a stored order, as the item screen's "GRAVA ITEM" does (the
    // order then awaits its calculation).
    void addItem(int pedido, int manufacturer, const RealisticItem &item);
    // The same up to the calculation: the order as its items' save and its cascade leave it,
    // waiting for its calculation. Returns its number.
    int addTypedOrder(const RealisticOrder &order);
    // One item of 10 x 100,00 of the manufacturer's product: an order of 1.000,00.
    RealisticOrder orderOfAThousand(int manufacturer, const QString &condition) const;

private:
    void addManufacturers();
    void addConditions();
    void addSalesPeople();
    void addClients();
    void addCatalogue();

    TDMTab &m_dm;
    int m_salesPerson = 0;
    int m_releasingSalesPerson = 0;
    int m_client = 0;
    int m_otherClient = 0;
    std::vector<ChaveProduto> m_products; // by manufacturer, from kFirstManufacturer
    ChaveProduto m_sizedProduct;
    ChaveProduto m_sharedAt2;
    ChaveProduto m_sharedAt3;
};

// Fresh databases holding the realistic installation, for each test.
class RealisticInstallationTest : public ::testing::Test {
protected:
    void SetUp() override;

    TDMTab &dm() { return *m_dm; }
    RealisticInstallation &installation() { return *m_installation; }
    // The databases' folder, for what a test declares of them to their check.
    const QString &databasesFolder() const { return m_dbs.folder(); }

private:
    TestDatabases m_dbs;
    std::unique_ptr<TDMTab> m_dm;
    std::unique_ptr<RealisticInstallation> m_installation;
};

} // namespace repquib::testing
