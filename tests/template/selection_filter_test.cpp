// The selection filters as a report window's user sees them: a picker opens its
// lookup and keeps the row the lookup leaves current, "Desfazer" empties the filter,
// a pick that cannot be read leaves no filter, and the set filters become bound
// conditions of the report's query.
#include "ui/template/selection_filter.h"

#include "tests/lookup/lookup_fixture.h"
#include "tests/notice_catcher.h"
#include "tests/reports/stand_in_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::LookupFixture;
using repquib::testing::NoticeCatcher;
using repquib::testing::StandInLookup;

namespace {

// Compared as the complete list of notices, so a repeated notice or a different one fails the
// check just as a missing one does.
const QString kRegionNotice = QStringLiteral("REGIÃO NÃO SELECIONADA...");

// One filter with its lookup, the row picked there and what the filter keeps of it.
struct FilterCase {
    Filtro filtro;
    int lookup;
    // A pointer to member lets this static table name a query without holding a data module;
    // standIn() binds it to the module of the running test.
    SharedQuery TDMTab::*query;
    const char *sql; // empty: the picker opens the query itself
    // The row picked in the lookup. What the filter then keeps is value, which equals the code
    // except for the collection: code 3 is picked there and the text ALTO VERAO is kept.
    int code;
    QVariant value;
    const char *label;
    const char *caption;
};

// The vector is built on the first call and the same one is returned by reference afterwards, so
// iterators and references taken in separate calls belong together.
const std::vector<FilterCase> &filterCases()
{
    static const std::vector<FilterCase> cases{
        {Filtro::Representada, 23, &TDMTab::QRep, "", 3, 3, "BETA MODAS", "FILTRAR POR REPRESENTADA"},
        {Filtro::Vendedor, 9, &TDMTab::QVen, "select * from VENDEDOR", 2, 2, "BRUNO", "FILTRAR POR VENDEDOR"},
        {Filtro::Cliente, 31, &TDMTab::QCli, "select * from CLIENTE", 13, 13, "CAIO E FILHOS", "FILTRAR POR CLIENTE"},
        {Filtro::Regiao, 11, &TDMTab::QReg, "select * from REGIAO", 2, 2, "NORTE", "FILTRAR POR REGIÃO"},
        {Filtro::Colecao, 29, &TDMTab::QLin, "select * from LINHA", 3, QStringLiteral("ALTO VERAO"), "ALTO VERAO",
         "FILTRAR POR COLEÇÃO"},
        {Filtro::Classe, 25, &TDMTab::QCla, "select * from CLASSE", 2, 2, "BERMUDA", "FILTRAR POR CLASSE"},
    };
    return cases;
}

// The captions hold letters such as Ç and Ã, which take two bytes each in UTF-8; reading them as
// Latin-1 would give two wrong characters apiece.
QString name(const FilterCase &c)
{
    return QString::fromUtf8(c.caption);
}

// Every filter offered, each narrowing a column named after it.
SelectionFilterParameters allFilters()
{
    SelectionFilterParameters p;
    // Each filter gets a column of its own, such as "CFILTRAR POR CLASSE" for the class, so the
    // column of a condition tells which filter produced it.
    for (const FilterCase &c : filterCases())
        p.offers.append(FilterOffer{c.filtro, QString(), {{QStringLiteral("T"), QStringLiteral("C") + name(c)}}});
    return p;
}

class SelectionFilterTest : public ::testing::Test {
protected:
    // The member f is complete before this body runs. GoogleTest builds a new fixture object for
    // each test, so the catalogue the picks read is filled at the start of each one.
    SelectionFilterTest() { f.fillCatalogue(); }

    std::unique_ptr<StandInLookup> standIn(const FilterCase &c) const
    {
        return std::make_unique<StandInLookup>(c.lookup, f.dm().*c.query, QString::fromLatin1(c.sql));
    }

    LookupFixture f;
};

} // namespace

TEST_F(SelectionFilterTest, EachTrioKeepsThePickAndUndoEmptiesIt)
{
    // One object serves all the filters. Each pass undoes its own pick, so exactly one condition
    // is expected every time; a filter left set by an earlier pass would show up as a second one.
    FiltroSelecao filters(f.dm(), allFilters());
    for (const FilterCase &c : filterCases()) {
        SCOPED_TRACE(c.caption);
        auto lookup = standIn(c);
        lookup->pick(c.code);
        EXPECT_EQ(filters.botaoFiltro(c.filtro)->text(), name(c));
        EXPECT_EQ(filters.botaoDesfazer(c.filtro)->text(), QStringLiteral("Desfazer"));
        EXPECT_EQ(filters.rotulo(c.filtro)->text(), QStringLiteral("SEM FILTRO"));

        filters.botaoFiltro(c.filtro)->click();
        EXPECT_EQ(lookup->inputs.size(), 1);
        EXPECT_EQ(filterValue(filters.campos(), c.filtro), c.value);
        EXPECT_EQ(filters.rotulo(c.filtro)->text(), QString::fromUtf8(c.label));
        const QList<FilterCondition> conditions = filters.condicoes();
        // This has to stop the test when the count is wrong, because the next lines index the
        // first element.
        ASSERT_EQ(conditions.size(), 1);
        EXPECT_EQ(conditions[0].column, QStringLiteral("C") + name(c));
        EXPECT_EQ(conditions[0].value, c.value);

        filters.botaoDesfazer(c.filtro)->click();
        EXPECT_EQ(lookup->inputs.size(), 1) << "undo opens nothing";
        EXPECT_FALSE(filters.campos().isSet(c.filtro));
        EXPECT_EQ(filters.rotulo(c.filtro)->text(), QStringLiteral("SEM FILTRO"));
        EXPECT_TRUE(filters.condicoes().isEmpty());
    }
    // The class filter has two fields, a code and a text, while filterValue() yields a single
    // value per filter. Both fields are therefore checked directly, together with the collection's
    // text.
    EXPECT_EQ(filters.campos().CodClafil, 0);
    EXPECT_TRUE(filters.campos().ClaFil.isEmpty());
    EXPECT_TRUE(filters.campos().ColFil.isEmpty());
}

TEST_F(SelectionFilterTest, AFailedPickAfterASuccessfulOneLeavesNoFilter)
{
    FiltroSelecao filters(f.dm(), allFilters());
    for (const FilterCase &c : filterCases()) {
        SCOPED_TRACE(c.caption);
        auto lookup = standIn(c);
        lookup->pick(c.code);
        // The filter must really be set before the failure; otherwise finding it empty afterwards
        // would prove nothing.
        filters.Escolhe(c.filtro);
        ASSERT_TRUE(filters.campos().isSet(c.filtro));

        // Made anew in each pass and after the successful pick, so its list holds just what the
        // failing pick shows.
        NoticeCatcher catcher;
        lookup->fail();
        filters.botaoFiltro(c.filtro)->click();
        EXPECT_FALSE(filters.campos().isSet(c.filtro));
        // What counts as empty depends on the kind of value kept: an empty text for the
        // collection, 0 for a filter that keeps a code, such as the client's.
        EXPECT_EQ(filterValue(filters.campos(), c.filtro), c.value.typeId() == QMetaType::QString ? QVariant(QString()) : QVariant(0));
        EXPECT_EQ(filters.rotulo(c.filtro)->text(), QStringLiteral("SEM FILTRO"));
        EXPECT_EQ(catcher.notices, c.filtro == Filtro::Regiao ? QStringList{kRegionNotice} : QStringList())
            << "only the region picker tells the user";
    }
    EXPECT_TRUE(filters.campos().ClaFil.isEmpty()) << "a failed class pick leaves neither the text";
    EXPECT_EQ(filters.campos().CodClafil, 0) << "nor the code";
}

TEST_F(SelectionFilterTest, AFailedRegionPickShowsTheNoticeOnceAndLeavesTheOtherFiltersAlone)
{
    SelectionFilterParameters p;
    p.offers = {FilterOffer{Filtro::Regiao, QString(), {{QStringLiteral("CLIENTE"), QStringLiteral("CODIGOREGIAO")}}},
                FilterOffer{Filtro::Representada, QString(), {{QStringLiteral("CAPPED"), QStringLiteral("CODIGOFORNECEDOR")}}},
                FilterOffer{Filtro::Vendedor, QString(),
                            {{QStringLiteral("CLIENTE"), QStringLiteral("CODVEN")},
                             {QStringLiteral("CAPPED"), QStringLiteral("CODIGOVENDEDOR")}}}};
    FiltroSelecao filters(f.dm(), p);
    StandInLookup manufacturers(23, f.dm().QRep);
    StandInLookup salesPeople(9, f.dm().QVen, QStringLiteral("select * from VENDEDOR"));
    // No row is picked in this lookup, and that is what makes the region's read fail. The other
    // two get their rows and are chosen first, so there are set filters for the failure to leave
    // alone.
    StandInLookup regions(11, f.dm().QReg, QStringLiteral("select * from REGIAO"));
    manufacturers.pick(2);
    salesPeople.pick(3);
    filters.Escolhe(Filtro::Representada);
    filters.Escolhe(Filtro::Vendedor);

    NoticeCatcher catcher;
    filters.botaoFiltro(Filtro::Regiao)->click();
    QTest::qWait(30); // a second notice would show by now
    EXPECT_EQ(catcher.notices, QStringList{kRegionNotice});
    EXPECT_EQ(filters.campos().CodRegFil, 0);
    EXPECT_EQ(filters.rotulo(Filtro::Regiao)->text(), QStringLiteral("SEM FILTRO"));
    EXPECT_EQ(filters.campos().CodRepFil, 2);
    EXPECT_EQ(filters.rotulo(Filtro::Representada)->text(), QStringLiteral("ALFA CALCADOS"));
    EXPECT_EQ(filters.campos().CodVenFil, 3);
    EXPECT_EQ(filters.rotulo(Filtro::Vendedor)->text(), QStringLiteral("SILVIA"));

    // The sales person narrows both the clients and their orders.
    const QList<FilterCondition> conditions = filters.condicoes();
    // The manufacturer gives one condition on CAPPED and the sales person one on each table, which
    // makes three. The failed region adds none, so CLIENTE has one condition instead of two.
    ASSERT_EQ(conditions.size(), 3);
    EXPECT_EQ(conditionsOn(conditions, QStringLiteral("CLIENTE")).size(), 1);
    EXPECT_EQ(conditionsOn(conditions, QStringLiteral("CAPPED")).size(), 2);
}

TEST_F(SelectionFilterTest, APickEndsInThePeriodsStartFieldWhereTheWindowSaysSo)
{
    const struct {
        Filtro filtro;
        bool succeeds;
        bool focusAfterPick;
        // Whether the focus ends in DatPedIni. In the last two rows it stays put although the pick
        // succeeds: the region picker does not move it, and the client's row has focusAfterPick
        // turned off.
        bool endsInPeriod;
    } cases[] = {
        {Filtro::Cliente, true, true, true},
        {Filtro::Vendedor, false, true, true}, // the sales-person picker moves the focus after a failed read too
        {Filtro::Representada, false, true, false}, // the manufacturer picker moves it only inside its guarded steps
        {Filtro::Representada, true, true, true},
        {Filtro::Regiao, true, true, false},
        {Filtro::Cliente, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.filtro));
        SelectionFilterParameters p = allFilters();
        p.focusAfterPick = c.focusAfterPick;
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *DatPedIni = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        auto *filters = new FiltroSelecao(f.dm(), p, &window);
        filters->setCampoFoco(DatPedIni);
        for (QWidget *w : {static_cast<QWidget *>(DatPedIni), static_cast<QWidget *>(other), static_cast<QWidget *>(filters)})
            column->addWidget(w);
        window.show();
        // The focus starts in a third widget, so that moving it and leaving it alone give
        // different results. QWidget::focusWidget() reports the window's own focus child even
        // while the window is inactive, so there is no need to wait for activation.
        other->setFocus();
        ASSERT_EQ(window.focusWidget(), other);

        // The iterator is dereferenced without a comparison with end(), so a filter used in cases
        // needs a row in filterCases().
        const FilterCase &filter = *std::find_if(filterCases().begin(), filterCases().end(),
                                                 [&](const FilterCase &fc) { return fc.filtro == c.filtro; });
        auto lookup = standIn(filter);
        if (c.succeeds)
            lookup->pick(filter.code);
        NoticeCatcher catcher;
        filters->Escolhe(c.filtro);
        EXPECT_EQ(window.focusWidget(), c.endsInPeriod ? DatPedIni : other);
    }
}

TEST_F(SelectionFilterTest, TheSetFiltersNarrowTheQueryThroughBoundValues)
{
    // All three products share collection code 9, but the last one's text is PRAIA, so narrowing
    // by the code would wrongly include it. The apostrophe in the other text would end a quoted
    // literal early if the value were pasted into the statement.
    for (const auto &[classe, seq, collection] : std::vector<std::tuple<int, int, const char *>>{
             {1, 10, "PRAIA D'ÁGUA"}, {2, 11, "PRAIA D'ÁGUA"}, {2, 12, "PRAIA"}}) {
        f.insert(QStringLiteral("PRODUTO"), {{QStringLiteral("COD_LINHA"), 9}, {QStringLiteral("COD_CLASSE"), classe},
                                            {QStringLiteral("SEQ_USUARIO"), seq},
                                            {QStringLiteral("LINHA"), QString::fromUtf8(collection)}});
    }
    f.insertCodes(QStringLiteral("LINHA"), QStringLiteral("DESCRICAO"), {{9, QString::fromUtf8("PRAIA D'ÁGUA")}});
    SelectionFilterParameters p;
    p.offers = {FilterOffer{Filtro::Colecao, QString(), {{QStringLiteral("PRODUTO"), QStringLiteral("Linha")}}},
                FilterOffer{Filtro::Classe, QString(), {{QStringLiteral("PRODUTO"), QStringLiteral("Cod_Classe")}}}};
    FiltroSelecao filters(f.dm(), p);
    StandInLookup collections(29, f.dm().QLin, QStringLiteral("select * from LINHA"));
    StandInLookup classes(25, f.dm().QCla, QStringLiteral("select * from CLASSE"));
    collections.pick(9);
    classes.pick(2);

    // Reads the conditions afresh on each call, so the same lambda follows every pick and undo.
    // The order of the steps matters: setSql() starts the shared query's text over, and the
    // conditions must stand before the "order by".
    const auto products = [&] {
        SharedQuery &q = f.dm().QPro;
        q.setSql(QStringLiteral("select SEQ_USUARIO from PRODUTO"));
        addConditions(q, conditionsOn(filters.condicoes(), QStringLiteral("PRODUTO")));
        q.addSql(QStringLiteral("order by SEQ_USUARIO"));
        q.open();
        EXPECT_FALSE(q.sqlText().contains(QStringLiteral("PRAIA"))) << "values never enter the statement";
        return LookupFixture::codes(q, QStringLiteral("SEQ_USUARIO"));
    };
    filters.Escolhe(Filtro::Colecao);
    // Product 12 drops out: its text PRAIA is just the beginning of the picked one, so the
    // comparison is with the whole value.
    EXPECT_EQ(products(), (std::vector<int>{10, 11}));
    filters.Escolhe(Filtro::Classe);
    EXPECT_EQ(products(), std::vector<int>{11});
    // Takes away the collection alone. Class 2 still applies, so 10, which is of class 1, stays
    // out, 12 comes in, and products 2 and 4 of the filled catalogue appear as well.
    filters.Desfaz(Filtro::Colecao);
    EXPECT_EQ(products(), (std::vector<int>{2, 4, 11, 12})) << "class 2 of every collection";
}
