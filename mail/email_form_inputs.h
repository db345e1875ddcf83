#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace repquib {

// What a caller gives the e-mail window before showing it.
struct EmailFormInputs {
    QString edtTo;      // recipients, ";" between addresses
    QString edtSubject;
    QString ComCopia;   // copies
    QString edtBCC;     // blind copies
    QString Memo1;      // the message text
    int NaoFazAss = 0;  // 0: the stored signature is loaded
    QString Anexo;      // with NaoVerAnexo 9: the one file to attach
    int NaoVerAnexo = 0; // 9: attach only Anexo and leave "Anexo.TXT" alone
    int RetornaImediato = 0; // 9: the window closes by itself after a send through the account
    QStringList Anexos; // files to attach besides those of "Anexo.TXT"
};

// The same inputs as the window catalog passes them, under the field names above
// ("Anexos" a list of full paths).
EmailFormInputs emailFormInputsFrom(const QVariantMap &inputs);

} // namespace repquib
