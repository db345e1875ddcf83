#pragma once

#include <QString>

#include <optional>

namespace repquib {

class FbConnection;

// The central office's database server as this computer's settings give it: "Central/Servidor"
// (the host; "127.0.0.1" when unset), "Central/Porta" (3050), "Central/Usuario" and
// "Central/Senha" (the database account's when unset; a password typed in clear is replaced by
// its sealed form at its first use). The database path is the user's "PASTARECENVPED", or line
// 6 of ArqDir.txt when that line is not empty.
struct CentralDatabase {
    QString server;
    int port = 3050;
    QString user;
    QString password;
    QString database;

    static CentralDatabase fromSettings(const QString &pastaRecEnvPed, const std::optional<QString> &arqDirLine6);

    // Points a connection at it over TCP (the connection opens on its first use).
    void configure(FbConnection &connection) const;
};

} // namespace repquib
