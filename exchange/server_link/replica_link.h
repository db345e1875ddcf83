#pragma once

#include <QString>

namespace repquib {

class TDMTab;

// The replica of the master-data database that the central office keeps on a database server:
// the file "DALMORQUIBTRANS_FB.FDB" in the folder USUARIO.PASTAREPLICA of that server, reached
// over TCP as the settings "Replica/Servidor" ("127.0.0.1"), "Replica/Porta" (3050),
// "Replica/Usuario" and "Replica/Senha" (the database account's when unset) give it.

// The database path on the replica server: the folder and the file name joined by the folder's
// own separator ("\" unless the folder is written with "/" only), nothing removed.
QString replicaDatabasePath(const QString &pastaReplica);

// Points FDConnectionReplicadoAmazon at the replica that USUARIO.PASTAREPLICA names (read again
// each time) and connects it. Throws DbError when it cannot.
void connectReplica(TDMTab &dm);

// "ESTOU EM OS DADOS DO REPLICADOR - Verifique a configuração da pasta no cadastro de Usuário"
QString replicaFailureMessage();

// "ERRO - ATUALIZAÇÃO DOS DADOS " + what + " - ENTRE EM CONTATO COMO O SUPORTE", and the cause
// on a line of its own when there is one. what: "DOS FORNECEDORES", "DO USUARIO"...
QString updateStepFailure(const QString &what, const QString &cause = {});

} // namespace repquib
