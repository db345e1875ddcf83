#pragma once

#include "data/option_flags.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The agency's own company as its window edits it: USUARIO row 1, REPRES row 1 (the
// own company's order, printout and commission settings) and its PAREMP row.
struct OwnCompany {
    // USUARIO (Endereco and Bairro also reach REPRES row 1).
    QString Nome, NomeFantasia, Ie, CGC, Endereco, Bairro, Cidade, Uf, Cep, Web, Email;
    QString Contato, Fax, Telefone, Celular, Obs, EmailVen, PastaRecEnvPed, PastaReplica;
    int Prior = 0, Agenda = 0, NumDiaDes = 0, Usuario = 0, NumPor = 0;
    bool OpHint = false;
    // A logo chosen since the window opened: stored by the save; otherwise the stored one stays.
    std::optional<QByteArray> Logo;
    QByteArray StoredLogo; // read at load

    // REPRES row 1.
    double PercentualComissao = 100, PercIpi = 0, PerComFat = 0;
    int DiaDoMes = 0, SitCab = 0, TipoRel = 6, TipoLancamento = 0, ConPro = 0, ConRef = 0, PedRep = 0;
    bool Ipi = false, IpiIncide = false, ComIpi = true, PagCom = false, TipEnd = false, ProEnt = false;
    bool CasaDecimal = false, ConCli = false, Item = false, ObsPed = false, ObsOrc = false;
    QString Observacao, ObservacaoOrc, DirFig;

    ManufacturerFlags ParEmp;
};

// Loads and stores the own company. The general password (VENSEN row 999, copied into
// USUARIO.SENHA) is kept as a hash and never read back into a field.
class OwnCompanyStore {
public:
    explicit OwnCompanyStore(TDMTab &dm) : m_dm(dm) {}

    // Reads the three rows; the PAREMP row 1 is added with 70 "0" when missing.
    OwnCompany load();

    // Whether a general password is stored.
    bool hasGeneralPassword();
    // Whether typed is the stored general password (compared by hash); true when none is stored.
    bool generalPasswordMatches(const QString &typed);

    enum class Result { Saved, OldPasswordWrong };
    // Checks the old password (only when a new one is typed and one is stored), then
    // writes every row in one transaction. An empty newPassword keeps the stored one.
    // Throws DbError when a write fails; nothing is then stored.
    Result save(const OwnCompany &company, const QString &newPassword, const QString &oldPassword);

private:
    TDMTab &m_dm;
};

// The message of a save refused for a wrong old password.
QString oldPasswordRefusedMessage();

} // namespace repquib
