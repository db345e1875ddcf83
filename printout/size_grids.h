#pragma once

namespace repquib {

class TDMTab;

// Points the shared size-grid query QRepTam at one grid (1 to 6) of a manufacturer and
// stands on its row; the query is empty when the manufacturer has no such grid.
void AbreGradeTamanhos(TDMTab &dm, int codigoRepresentada, int grade);

} // namespace repquib
