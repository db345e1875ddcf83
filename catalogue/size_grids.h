#pragma once

#include <QStringList>

namespace repquib {

class TDMTab;

// The size grids of the manufacturers (REPTAM), through the shared query QRepTam:
// each manufacturer's grids are numbered 1, 2, 3 ... up to kLimite, and carry the
// titles T1 to T15 (T16 to T20 are kept as stored). Writes run in one transaction
// and throw DbError when they fail.
class GradesTamanho {
public:
    explicit GradesTamanho(TDMTab &dm);

    // QRepTam on a manufacturer's grids in number order, on the last one.
    void abre(int rep);
    // The number a new grid of the manufacturer gets: its highest + 1 (1 for the first).
    int proximaSequencia(int rep);
    // Stores a new grid under the number the window assigned: false, with nothing
    // written, when the number is beyond the limit or already taken.
    bool inclui(int rep, int seq, const QStringList &titles);
    // Rewrites the titles T1 to T15 of a grid; false when it is gone.
    bool altera(int rep, int seq, const QStringList &titles);
    bool elimina(int rep, int seq);

    static constexpr int kLimite = 7;
    static constexpr int kTitulos = 15;

private:
    TDMTab &m_dm;
};

// The refusal of a grid beyond the limit.
QString limiteGradesMessage();

} // namespace repquib
