#pragma once

#include <QString>

namespace repquib {

// The notices of an import run from a worksheet, as the import windows show them.
inline const QString kImportStartLine = QStringLiteral(
    "POR FAVOR ... INFORME A PARTIR DE QUAL LINHA ESTÁ O PRIMEIRO CLIENTE NA PLANILLHA DO EXCEL");
inline const QString kImportNoSheet = QStringLiteral(
    "NÃO FOI SELECIONADA NENHUMA TABELA - OU A LINHA  INFORMADA QUE ESTÁ O PRIMEIRO CLIENTE ESTÁ ERRADO");
inline const QString kImportDone = QStringLiteral("IMPORTAÇÃO EFETUADA COM SUCESSO");

} // namespace repquib
