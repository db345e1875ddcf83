#pragma once

#include <QString>

#include <optional>

namespace repquib {

class TDMTab;

// The signature of ASSINATURA under the account key.
class Signatures {
public:
    explicit Signatures(TDMTab &dm);

    // LeAssinatura: the stored text, or nothing when the key has no row. Throws DbError.
    std::optional<QString> read(const QString &usuario);

    enum class Saved { Inserted, Updated };
    // Updates the key's row when there is one, else inserts it, in one transaction.
    Saved save(const QString &usuario, const QString &text);

    // Deletes the key's row; nothing happens when there is none.
    void remove(const QString &usuario);

private:
    TDMTab &m_dm;
};

// The own company's lines that stand in for a missing signature.
struct CompanyLines {
    QString nome;
    std::optional<QString> telefone; // nothing when it cannot be read
};

// Reads them from the current row of QUsu (the own company).
CompanyLines companyLines(TDMTab &dm);

// A text whose last line ends with a line break (an empty text stays empty).
QString withLineEnd(const QString &text);

// InsereAssinatura: the message text with the signature added, on lines of its own. A
// stored signature (possibly empty) goes after a line break at the end. Without one,
// the lines " ", " " + name and " " + telephone go after the last line with text among
// the first eleven (or at the top when those are all empty). Either way the last line
// of the signature ends with a line break.
QString InsereAssinatura(const QString &memoText, const std::optional<QString> &signature,
                         const CompanyLines &company);

} // namespace repquib
