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

    // Another of the central office's database servers, by its settings group: group +
    // "/Servidor" ("127.0.0.1"), "/Porta" (3050), "/Usuario" and "/Senha" (the database
    // account's when unset, kept sealed as above), with the database path given.
    static CentralDatabase fromSettingsGroup(const QString &group, const QString &database);

    // Points a connection at it over TCP (the connection opens on its first use).
    void configure(FbConnection &connection) const;
};

} // namespace repquib
