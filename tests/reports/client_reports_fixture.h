#pragma once

#include "tests/reports/report_fixture.h"

#include <QDate>

namespace repquib::testing {

// Clients of two regions for the client reports, on the report fixture's manufacturers
// (1 "QUIB DISTRIBUIDORA", 2 "CALCADOS AURORA"), sales people (3 "JOAO SILVA" with an
// e-mail, 7 "MARIA SOUZA" without) and own company; its clients and orders are replaced.
//
//   client                 sit. seller region      city / district        carrier group segments
//   20 ALFA MODAS LTDA      0    3      1 INTERIOR  CAMPINAS / CENTRO      5       1     1, 2
//   21 BETA CALCADOS ME     0    7      1           CAMPINAS / CAMBUI      99 (?)  2     1
//   22 GAMA BAZAR EIRELI    1    3      1           CAMPINAS / CENTRO      0       0     2
//   23 DELTA STORE SA       2    7      2 LITORAL   SANTOS / GONZAGA       -       -     1
//   24 EPSILON LOJAS        3    3      2           SANTOS / GONZAGA       5       1     3 (linked as "BIJUTERIAS")
//   25 ZETA ATACADO         0    3      2           SANTOS / BOQUEIRAO     5       2     2
//   26 ETA MAGAZINE         0    -      1           AMERICANA / CENTRO     5       1     -       marked SELECIONADO 1
//   27 TETA PRESENTES       0    7      1           CAMPINAS / (none)      5       1     -
//   28 IOTA SEM REGIAO      0    3      9 (?)       CAMPINAS / CENTRO      5       1     -
//
// Segments 1 "CALCADOS", 2 "CONFECCAO", 3 "ACESSORIOS" (once "BIJUTERIAS"); carrier 5
// "TRANSPORTES RAPIDO"; groups 1 "VAREJO", 2 "ATACADO".
//
// Orders (manufacturer, date, seller, condition, discounts):
//   client 20: 301 m1 10/01/2024 s3 "30/60" "5+3"; 302 m1 20/02/2024 s7 "28 DDL" "10";
//              303 m2 05/02/2024 s3 "A VISTA" null; 304 m1 15/02/2024 s3 "60" "2" (entered after 302, dated before)
//   client 21: 305 m2 01/03/2024 s7 "30" "."
//   client 25 and 27: none
class ClientReportsFixture : public ReportFixture {
protected:
    ClientReportsFixture();

    void insertClient(int code, const char *name, int situation, const QVariant &seller, const QVariant &region,
                      const char *city, const QVariant &district, const QVariant &carrier, const QVariant &group);
    void insertClientOrder(int pedido, int client, int manufacturer, const QDate &date, int seller, const char *condition,
                           const QVariant &discounts);
    int mark(int client);
};

} // namespace repquib::testing
