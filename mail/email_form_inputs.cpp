/*
 * Converts the loosely typed map of a caller into the typed inputs of the e-mail window. A name
 * absent from the map gives empty text, 0 or an empty list, which equals the defaults of the
 * struct.
 */
#include "mail/email_form_inputs.h"

namespace repquib {

EmailFormInputs emailFormInputsFrom(const QVariantMap &inputs)
{
    const auto text = [&](const char *name) { return inputs.value(QLatin1String(name)).toString(); };
    const auto number = [&](const char *name) { return inputs.value(QLatin1String(name)).toInt(); };
    EmailFormInputs in;
    in.edtTo = text("edtTo");
    in.edtSubject = text("edtSubject");
    in.ComCopia = text("ComCopia");
    in.edtBCC = text("edtBCC");
    in.Memo1 = text("Memo1");
    in.NaoFazAss = number("NaoFazAss");
    in.Anexo = text("Anexo");
    in.NaoVerAnexo = number("NaoVerAnexo");
    in.RetornaImediato = number("RetornaImediato");
    in.Anexos = inputs.value(QStringLiteral("Anexos")).toStringList();
    return in;
}

} // namespace repquib
