#pragma once

#include "ui/lookup/lookup_window.h"

#include <QElapsedTimer>

#include <algorithm>

namespace repquib {

class ClientLookupSearch;

// The client lookup: picks a client into QCli by code, name, city, telephone, CNPJ,
// e-mail or trade name. Typing narrows the loaded list; a title click re-sorts it.
class TRepForDet031 : public ConsultaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet031(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet031() override;

    // Set by the caller: ConAti 1 lists active clients only until the first typed key;
    // CliPos is the client the cursor starts on (0: none).
    int ConAti = 0;
    int CliPos = 0;

    // The scroll multiplier of the last press of a scroll button: a longer hold moves
    // further (FatMul x 14 + 1 rows).
    int FatMul = 0;
    // FatMul for a button held down for so many milliseconds.
    static int fatMulFor(qint64 heldMs);

    int JaFezSql() const;
    void RolaGradeSwipe(bool up) override;

protected:
    void pointA() override;
    int scrollLimit() const override { return std::max(FatMul, 1) * 14 + 1; }
    void scrollButtonClicked(int tipoLeitura) override;

private:
    ClientLookupSearch &clients() const;

    QElapsedTimer m_held;
};

// The open window of the class, null while none is open.
extern TRepForDet031 *RepForDet031;

} // namespace repquib
