#pragma once

#include <QDateTime>
#include <QString>

namespace repquib {

class TDMTab;

namespace report {
struct PreparedReport;
}

// A report's PDF mailed to a sales person through the e-mail window.
class SalesPersonMailing {
public:
    // The e-mail folder of the attachment list (mail/email_folder.h), created when missing.
    // Throws ReportError "Não Pude Criar o diretório " + folder when it cannot be.
    explicit SalesPersonMailing(TDMTab &dm);

    const QString &pasta() const { return m_pasta; }

    // Writes the report as "RelVen_" + ddMMyyyyHHmmss + ".pdf" into the folder, "_2", "_3"...
    // before the extension when a file of that name is there already, and returns its path.
    // Throws ReportError or SpreadsheetWriteError.
    QString gravaPdf(const report::PreparedReport &prepared, const QDateTime &moment = QDateTime::currentDateTime());

    // The user picks the sales person (lookup 009, which leaves QVen on them); one without an
    // e-mail address is named in a notice; then "Anexo.TXT" lists the PDF and the e-mail window
    // opens addressed to the sales person with the subject "Relatorio". The list is removed
    // once the window has closed, however it closed; an error that ends the window is shown.
    // A list that cannot be written is shown as an error and no window opens. The PDF stays
    // in the folder.
    void envia(const QString &pdf);

private:
    TDMTab &m_dm;
    QString m_pasta;
};

// The notice for a sales person without an e-mail address.
QString salesPersonWithoutEmailMessage(const QString &name);

} // namespace repquib
