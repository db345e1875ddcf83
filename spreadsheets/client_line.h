#pragma once

#include <QString>

#include <array>
#include <optional>

namespace repquib {

// The 36 fields of a client line, numbered as the client import's column map numbers them.
enum class ClientLineField {
    Nome = 1, NomFan, Ie, Cnpj, Contato, Endereco, Numero, Complemento, Bairro, Cidade, Uf, Cep,
    Telefone, Celular, Email,
    CnpjCob, IeCob, EnderecoCob, NumeroCob, ComplementoCob, BairroCob, CidadeCob, UfCob, CepCob,
    CnpjEnt, IeEnt, EnderecoEnt, NumeroEnt, ComplementoEnt, BairroEnt, CidadeEnt, UfEnt, CepEnt,
    CodVen, CodReg, Suframa,
};
inline constexpr int kClientFields = 36;

// The texts a worksheet line gives, by field ("." for a field without a usable column).
class ClientCells {
public:
    QString &operator[](ClientLineField field) { return m_cells[index(field)]; }
    const QString &operator[](ClientLineField field) const { return m_cells[index(field)]; }

private:
    static std::size_t index(ClientLineField field) { return static_cast<std::size_t>(field) - 1; }
    std::array<QString, kClientFields> m_cells;
};

// A client read from a line: its texts completed and formatted, and the two codes.
struct ImportedClient {
    ClientCells text;
    int codVen = 0;
    int codReg = 0;
    // The document is the zero CNPJ or the zero CPF: such clients are told apart by name.
    bool zeroDocument() const;
};

// A line read: the client, or the refusal that goes into the list of rejected lines.
struct ClientLine {
    std::optional<ImportedClient> client;
    QString refusal;
    QString document; // the main document as the line leaves it (formatted, or bare when refused)
};

inline const QString kZeroCnpj = QStringLiteral("00.000.000/0000-00");
inline const QString kZeroCpf = QStringLiteral("000.000.000-00");
inline const QString kEmptyCnpjMask = QStringLiteral("  .   .   /    -  ");

// Reads a worksheet line into a client: billing and delivery fields that read "." take the
// client's own (documents, state registrations, districts, cities, states, postal codes);
// postal codes become 00000-000; the sales-person and region codes are 0 unless whole
// numbers. The main document must be a valid CNPJ (14 digits) or CPF (exactly 11 digits),
// punctuated or bare or typed as a number, the empty CNPJ mask counting as the zero CNPJ; it is stored
// formatted. A billing or delivery document that is neither becomes the client's.
ClientLine readClientLine(const ClientCells &cells);

// The postal code as stored: the digits, zeros in front up to eight, "xxxxx-xxx".
QString clientPostalCode(const QString &text);
// The document without "/", ".", blanks and "-", formatted as CNPJ or CPF when its check
// digits hold; nothing otherwise. A document typed as a number lost its leading zeros: a
// cell of digits alone shorter than its document gets them back (12 or 13 digits, and
// zeros alone, as a CNPJ; up to 11 as a CPF or, failing its check, as a CNPJ).
std::optional<QString> formattedDocument(const QString &text);
// The text without its separators ("/", ".", blank, "-").
QString bareDocument(const QString &text);

} // namespace repquib
