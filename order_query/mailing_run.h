#pragma once

#include <QString>
#include <QStringList>

namespace repquib {

class TDMTab;
struct PrintoutFields;

// The state of a run that writes order PDFs for the e-mail window: EmPdf is 9 while it
// lives, and when it ends, however it ends, EmPdf is 0 again and no attachment list
// is left in the e-mail folder, so the next "Ver pedidos" previews and no later
// message carries a stale attachment. The e-mail folder is made when missing; when it
// cannot be, the run does not start (PrintoutError "Não Pude Criar o diretório ...").
class EnvioEmPdf {
public:
    EnvioEmPdf(TDMTab &dm, PrintoutFields &fields);
    ~EnvioEmPdf();
    EnvioEmPdf(const EnvioEmPdf &) = delete;
    EnvioEmPdf &operator=(const EnvioEmPdf &) = delete;

    const QString &pasta() const { return m_pasta; }
    // Removes an earlier list before the files of a message are written.
    void novaLista();
    // Writes the list of a message's files; throws PrintoutError when it cannot.
    void gravaLista(const QStringList &arquivos);
    // Removes the list once the e-mail window has returned.
    void apagaLista();

private:
    PrintoutFields &m_fields;
    QString m_pasta;
};

} // namespace repquib
