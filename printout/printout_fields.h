#pragma once

#include <QString>

#include <optional>

namespace repquib {

// The order window's fields that the printout reads and writes.
struct PrintoutFields {
    QString SCaminho;          // output folder of the PDF
    QString SArquivo;          // base name of the last PDF written, without extension
    int EmPdf = 0;             // 9: write a PDF instead of showing the preview
    int CodCli = 0;            // the order's client code
    QString CodCliS;           // the client code as printed
    QString ParEmp;            // the manufacturer's switches (70 characters "0"/"1")
    QString Par;               // the computer's switches
    std::optional<int> TipRel; // layout type 0 to 12 (the combo's index); empty when unreadable
};

} // namespace repquib
