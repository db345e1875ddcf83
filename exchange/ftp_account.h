#pragma once

#include "platform/ftp_client.h"

#include <QString>

#include <optional>

namespace repquib {

class SecretBox;
class TDMTab;

// The FTP account of this computer (CONREM, row 1). The password is held in clear only in
// memory; the table keeps it sealed.
struct ContaFtp {
    QString Servidor;
    int Porta = 21;
    QString Usuario;
    QString Senha;
    // The stored password could not be opened (the key of this computer is missing or
    // different): it has to be typed again.
    bool senhaIlegivel = false;

    FtpAccount account() const { return {Servidor, Porta, Usuario, Senha}; }
};

class ContasFtp {
public:
    ContasFtp(TDMTab &dm, const SecretBox &secrets);

    // Row 1, added with the defaults of the settings when missing (a stored row is never
    // overwritten). Throws DbError, and std::runtime_error when the password cannot be sealed.
    ContaFtp carrega();
    // Row 1 when the table has it; nothing is written in the database. Throws DbError.
    // Both seal a password left in clear in the settings' "Ftp/Senha".
    std::optional<ContaFtp> existente();
    // Writes the account into row 1 (added when missing) in one transaction. No new password
    // keeps the stored one. Throws DbError and std::runtime_error as carrega().
    void grava(const ContaFtp &conta, const std::optional<QString> &novaSenha);

    // The account a computer starts with: the settings "Ftp/Servidor", "Ftp/Porta",
    // "Ftp/Usuario" and "Ftp/Senha", by default the agency's server on port 21 with the user
    // "quib". A password typed into the settings is kept sealed there (under `secrets`) from
    // this first use on.
    static ContaFtp padrao(const SecretBox &secrets);

private:
    TDMTab &m_dm;
    const SecretBox &m_secrets;
};

// How this computer's FTP connections behave: "Ftp/ModoAtivo" (false: passive mode),
// "Ftp/SegundosConexao" (15) and "Ftp/SegundosResposta" (30, also the longest stall of a
// transfer and the span over which the floor rate is measured). What a server may send: a
// listing of at most "Ftp/LimiteListaKB" (4096) and "Ftp/LimiteListaNomes" (20000) names within
// "Ftp/SegundosLista" (120), a file of at most "Ftp/LimiteArquivoMB" (512) within
// "Ftp/SegundosArquivo" (1800), both at no less than "Ftp/BytesPorSegundoMinimo" (512).
FtpSettings ftpSettings();

} // namespace repquib
