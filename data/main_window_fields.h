#pragma once

#include <QString>

namespace repquib {

// Fields of the main window that the start-up fills and other windows read.
struct MainWindowFields {
    QString GuardaCaminho;      // folder of the main database, ending with its separator
    QString GuardaCaminhoTrans; // folder of the master-data database
    QString GuardaCaminhoLocal; // folder of the local database
    QString CaminhoTrans;       // master-data database file
    QString Par;                // this computer's option string
    QString CaminhoDropBox;
    QString SenhaGeral;
    QString CampoT;             // field of the client list's sort column
    int SouPreposto = 0;
    int PorSer = 0;             // port of the remote application server
    int ConUsu = 0;             // 1 while a login is required and not yet given
    int JaFez = 0;              // 1 once the start-up has passed its table checks
    int AtuVen = 0;
    int TaNoTopo = 0;
    int FazMou = 0;
    int TecladoVar = 0;
    int Tipo = 0;               // search and sort column of the client list
    int NaoFazMou = 0;
    int TipoLeitura = 0;
    int PedTra = 0;
};

} // namespace repquib
