// The own company: a save and a load give back what was saved, the columns the window
// does not show keep their values, and the general password is kept as a hash that the
// next change must match.
#include "data/statement.h"
#include "registrations/own_company.h"
#include "registrations/password_hash.h"
#include "tests/registrations/registration_fixture.h"

#include <gtest/gtest.h>

using namespace repquib;
using repquib::testing::RegistrationFixture;
using repquib::testing::scalar;

namespace {

// GoogleTest builds a new fixture object for each test, so f and store start afresh and no test
// sees the store of another through these members.
class OwnCompanyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The helpers below read row 1 and a save must find it to update, so the row is added when
        // USUARIO is empty. A fixture that already brings one is left alone, which avoids a second
        // row with the same code.
        if (f.count(QStringLiteral("USUARIO")) == 0)
            f.insert(QStringLiteral("USUARIO"), {{"CODIGO", 1}, {"NOME", "VELHA"}});
    }
    QVariant repres(const char *column) { return f.read(QStringLiteral("REPRES"), QLatin1String(column), 1); }
    QVariant usuario(const char *column) { return f.read(QStringLiteral("USUARIO"), QLatin1String(column), 1); }
    // VENSEN is keyed by CODVEN, not CODIGO, so this goes by a statement of its own instead of
    // f.read. It gives the stored text as it is, which lets the tests compare whole hashes.
    QString vensen()
    {
        return scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select SENHA from VENSEN where CODVEN = 999")).toString();
    }

    RegistrationFixture f;
    // Must stay below f: members are built in the order they are declared, and the store takes its
    // data module from f. Destruction runs the other way, so the store goes before the module it
    // was given.
    OwnCompanyStore store{f.dm()};
};

TEST_F(OwnCompanyTest, SaveAndLoadRoundTripWithMemosLogoAndFlags)
{
    OwnCompany c = store.load();
    EXPECT_EQ(f.read(QStringLiteral("PAREMP"), QStringLiteral("PARAMETRO"), 1).toString(), ManufacturerFlags::blank())
        << "the own company's flags row is added on load";
    c.Nome = QStringLiteral("DISTRIBUIDORA QUIB");
    c.Endereco = QStringLiteral("RUA A, 10");
    c.Bairro = QStringLiteral("CENTRO");
    // The line break here and the ç below must both come back unchanged, which a column or a
    // conversion that handles single-line plain letters only would not manage.
    c.Observacao = QStringLiteral("obs do pedido\nsegunda linha");
    c.ObservacaoOrc = QStringLiteral("obs do orçamento");
    c.ConPro = 2;
    c.IpiIncide = true;
    c.Ipi = true;
    c.PedRep = 2;
    // The length is given because the bytes are binary data: four escaped bytes and the four
    // letters of "logo" make 8. The last escape ends at the l, which is no hexadecimal digit; a
    // letter from a to f there would be read as part of the byte.
    c.Logo = QByteArray("\xFF\xD8\xFF\xE0logo", 8);
    c.ParEmp.setBox(ManufacturerFlags::ConDat, true);
    c.ParEmp.setCampoDoPedido(1);
    ASSERT_EQ(store.save(c, QString(), QString()), OwnCompanyStore::Result::Saved);
    EXPECT_EQ(repres("PEDSEQ").toInt(), 0) << "a first save inserts row 1";

    const OwnCompany back = store.load();
    EXPECT_EQ(back.Nome, c.Nome);
    EXPECT_EQ(back.Endereco, c.Endereco);
    EXPECT_EQ(back.Bairro, c.Bairro);
    // Read straight from the table as well as through load, since a save and a load that agreed on
    // a wrong column would still give back equal objects.
    EXPECT_EQ(usuario("ENDERECO").toString(), c.Endereco);
    EXPECT_EQ(back.Observacao, c.Observacao);
    EXPECT_EQ(back.ObservacaoOrc, c.ObservacaoOrc);
    EXPECT_EQ(back.ConPro, 2);
    EXPECT_TRUE(back.IpiIncide);
    EXPECT_TRUE(back.Ipi);
    // The two switches are stored differently: Ipi as the number 1, IpiIncide as the letter S.
    // Reading the raw columns pins both forms, which other readers of REPRES would see.
    EXPECT_EQ(repres("IPI").toInt(), 1);
    EXPECT_EQ(repres("IPIINCIDE").toString(), QStringLiteral("S"));
    EXPECT_EQ(back.PedRep, 2);
    EXPECT_EQ(back.StoredLogo, *c.Logo);
    EXPECT_TRUE(back.ParEmp.boxChecked(ManufacturerFlags::ConDat));
    EXPECT_EQ(back.ParEmp.campoDoPedido(), 1);

    // A later save without a new logo keeps it, and keeps the hidden columns.
    f.dm().QTransf.setSql(QStringLiteral("update REPRES set PEDSEQ = 77, TABPREVIG = 'T1' where CODIGO = 1"));
    // These values are written after back was loaded, so the object saved next cannot carry them.
    // They survive only if the save leaves the columns out of its update.
    f.dm().QTransf.execSql();
    OwnCompany again = back;
    again.Nome = QStringLiteral("OUTRO NOME");
    ASSERT_EQ(store.save(again, QString(), QString()), OwnCompanyStore::Result::Saved);
    EXPECT_EQ(repres("PEDSEQ").toInt(), 77);
    EXPECT_EQ(repres("TABPREVIG").toString(), QStringLiteral("T1"));
    EXPECT_EQ(store.load().StoredLogo, *c.Logo);
    EXPECT_EQ(repres("NOME").toString(), QStringLiteral("OUTRO NOME"));
}

// Walks one password through its states: none stored, where an empty old password is accepted; a
// stored one with wrong old ones, all refused; an empty new one, which changes nothing; and the
// right old one, which replaces it.
TEST_F(OwnCompanyTest, GeneralPasswordIsAHashAndTheOldOneMustMatch)
{
    OwnCompany c = store.load();
    c.Nome = QStringLiteral("EMPRESA");
    ASSERT_EQ(store.save(c, QStringLiteral("segredo"), QString()), OwnCompanyStore::Result::Saved);
    const QString first = vensen();
    EXPECT_TRUE(isRemotePasswordHash(first));
    EXPECT_EQ(usuario("SENHA").toString(), first) << "USUARIO keeps the same hash";
    EXPECT_EQ(scalar(f.dm().DalmorQuibTransFB, QStringLiteral("select NOME from VENSEN where CODVEN = 999")).toString(),
              QStringLiteral("EMPRESA"));

    // The name is changed along with the password so that a refusal can be seen to cover the whole
    // save. Checking the old password after writing the other columns would leave this name in
    // USUARIO.
    c.Nome = QStringLiteral("NAO GRAVA");
    for (const QString &wrong : {QString(), QStringLiteral("."), QStringLiteral("outra")})
        EXPECT_EQ(store.save(c, QStringLiteral("nova"), wrong), OwnCompanyStore::Result::OldPasswordWrong);
    EXPECT_EQ(vensen(), first);
    EXPECT_EQ(usuario("NOME").toString(), QStringLiteral("EMPRESA")) << "a refused save stores nothing";

    ASSERT_EQ(store.save(c, QString(), QString()), OwnCompanyStore::Result::Saved);
    // Equal text means the row was not rewritten: hashing the same password again would give
    // another hash, as each has its own salt.
    EXPECT_EQ(vensen(), first) << "an empty field leaves the password unchanged";

    ASSERT_EQ(store.save(c, QStringLiteral("nova"), QStringLiteral("segredo")), OwnCompanyStore::Result::Saved);
    EXPECT_NE(vensen(), first);
    EXPECT_TRUE(remotePasswordMatches(vensen(), QStringLiteral("nova")));
    EXPECT_FALSE(remotePasswordMatches(vensen(), QStringLiteral("NOVA"))) << "a remote password compares exactly";
    EXPECT_TRUE(store.generalPasswordMatches(QStringLiteral("nova")));
    EXPECT_FALSE(store.generalPasswordMatches(QStringLiteral("Nova")));
}

// The general password lives in USUARIO and in the general row of VENSEN: kept in an older form,
// both rows that hold it are renewed at once, whichever is checked; a row that holds another
// password keeps it.
TEST_F(OwnCompanyTest, TheGeneralPasswordIsRenewedInBothItsRowsTogether)
{
    // In the first pass both rows hold the older hash and both must change; in the second USUARIO
    // holds the hash of another password, which must come through untouched.
    for (const bool usuarioHoldsIt : {true, false}) {
        SCOPED_TRACE(usuarioHoldsIt ? "both rows" : "USUARIO holds another one");
        // A login hash is made from the text in capitals, which is the older form of a remote
        // password. That is why geral123, typed in small letters below, opens a hash made from
        // GERAL123.
        const QString older = hashLoginPassword(QStringLiteral("GERAL123"));
        const QString other = hashRemotePassword(QStringLiteral("outra"));
        // The second pass meets the row 999 that the first one left, so the statement overwrites a
        // row already there instead of adding another.
        Statement(f.dm().DalmorQuibTransFB, QStringLiteral("update or insert into VENSEN (CODVEN, NOME, SENHA) values (999, 'X', ?) "
                                                           "matching (CODVEN)"))
            .exec({older});
        Statement(f.dm().DalmorQuibTransFB, QStringLiteral("update USUARIO set SENHA = ? where CODIGO = 1"))
            .exec({usuarioHoldsIt ? older : other});

        EXPECT_TRUE(store.generalPasswordMatches(QStringLiteral("geral123")));
        EXPECT_FALSE(isOldRemotePasswordHash(vensen()));
        // Once renewed the hash compares exactly, so it has to be made from the text as typed in
        // the check, geral123, and not from the capitals the older one was made from.
        EXPECT_TRUE(remotePasswordMatches(vensen(), QStringLiteral("geral123")));
        if (usuarioHoldsIt) {
            // Two hashes made separately from one password would differ in their salt, so equality
            // shows that a single new hash went into both rows.
            EXPECT_EQ(usuario("SENHA").toString(), vensen()) << "renewed with it";
        } else {
            EXPECT_EQ(usuario("SENHA").toString(), other);
        }
    }
}

TEST_F(OwnCompanyTest, AStoredDotIsAPasswordLikeAnyOther)
{
    // The stored value is the text itself, not a hash. Two dots get no special meaning: leaving
    // the old password empty is refused, typing the same two dots is accepted, and the save then
    // replaces the text with a hash.
    f.insert(QStringLiteral("VENSEN"), {{"CODVEN", 999}, {"NOME", "X"}, {"SENHA", ".."}});
    OwnCompany c = store.load();
    EXPECT_EQ(store.save(c, QStringLiteral("nova"), QString()), OwnCompanyStore::Result::OldPasswordWrong);
    EXPECT_EQ(store.save(c, QStringLiteral("nova"), QStringLiteral("..")), OwnCompanyStore::Result::Saved);
    EXPECT_TRUE(isRemotePasswordHash(vensen()));
}

TEST_F(OwnCompanyTest, OrderWindowSwitchesOfRowOneSurviveASave)
{
    QString flags = ManufacturerFlags::blank();
    // Positions count from 1 and the string from 0, so position 11 is flags[10] and position 35 is
    // flags[34].
    for (const int pos : {11, 15, 34, 35})
        flags[pos - 1] = QLatin1Char('S');
    flags[1] = QLatin1Char('7'); // a position this window does not edit
    f.insert(QStringLiteral("PAREMP"), {{"CODIGO", 1}, {"PARAMETRO", flags}});
    OwnCompany c = store.load();
    EXPECT_TRUE(c.ParEmp.boxChecked(ManufacturerFlags::SemIpiST));
    ASSERT_EQ(store.save(c, QString(), QString()), OwnCompanyStore::Result::Saved);
    // The whole string is compared, so the S letters must not turn into another mark for a checked
    // box, and the 7 must be carried through load and save although no switch here reads it.
    EXPECT_EQ(f.read(QStringLiteral("PAREMP"), QStringLiteral("PARAMETRO"), 1).toString(), flags);
}

} // namespace
