/*
 * Makes up one client record as a map from column names to values, drawing names, city and numbers
 * from fixed lists and from a generator that the caller owns and passes by reference. Each draw
 * advances that generator, so a client depends on the draws made before it as well as on the seed.
 * Adding or removing a draw, or changing the length of a list, therefore changes the clients that
 * follow.
 */
#include "bench/realistic_clients.h"

#include <iterator>

namespace repquib::bench {

namespace {

const char *const kGiven[] = {"ANA", "MARIA", "JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO",
                              "LUCAS", "LUIZ", "MARCOS", "LUÍS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO",
                              "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO", "MANOEL", "MATEUS", "ANDRÉ", "FERNANDA",
                              "PATRÍCIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JÉSSICA", "LETÍCIA",
                              "JÚLIA", "LUCIANA", "VANESSA", "MÁRCIA", "CONCEIÇÃO", "SEBASTIÃO"};
const char *const kSurname[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
                                "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE",
                                "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS",
                                "GONÇALVES", "SANTANA", "TEIXEIRA", "ARAÚJO", "CAVALCANTI", "BRANDÃO", "ASSUNÇÃO"};
const char *const kTrade[] = {"MODAS", "CALÇADOS", "CONFECÇÕES", "MAGAZINE", "BOUTIQUE", "COMÉRCIO", "LTDA", "ME",
                              "ARMARINHOS", "TECIDOS", "BAZAR", "PAPELARIA", "DISTRIBUIDORA", "E FILHOS"};
const char *const kCity[] = {"SÃO PAULO", "CAMPINAS", "RIBEIRÃO PRETO", "SOROCABA", "BAURU", "MARÍLIA", "FRANCA",
                             "PIRACICABA", "JUNDIAÍ", "ARARAQUARA", "SÃO CARLOS", "LIMEIRA", "BELO HORIZONTE",
                             "UBERLÂNDIA", "CURITIBA", "LONDRINA", "MARINGÁ", "GOIÂNIA", "CUIABÁ", "RECIFE"};

// The length N comes from the array's own type, so a list can grow without a separate count to
// keep in step. The entries are read as UTF-8 because many carry accents.
template <std::size_t N>
QString pickOne(const char *const (&list)[N], std::mt19937 &random)
{
    return QString::fromUtf8(list[random() % N]);
}

// Pads with zeros on the left: modulus 1000 and width 3 turn a draw of 45007 into "007". The
// modulus has to be 10 to the power of the width, since arg pads a short number but does not cut a
// long one.
QString digits(std::mt19937 &random, unsigned modulus, int width)
{
    return QStringLiteral("%1").arg(random() % modulus, width, 10, QLatin1Char('0'));
}

} // namespace

QVariantMap realisticClient(int code, std::mt19937 &random)
{
    const QString name = pickOne(kGiven, random) + QLatin1Char(' ') + pickOne(kSurname, random) + QLatin1Char(' ')
        + pickOne(kSurname, random);
    const QString tradeName = pickOne(kSurname, random) + QLatin1Char(' ') + pickOne(kTrade, random);
    const QString city = pickOne(kCity, random);
    const QString phone = QStringLiteral("(19) 3") + digits(random, 10000000, 7);
    const QString cnpj = digits(random, 100, 2) + QLatin1Char('.') + digits(random, 1000, 3) + QLatin1Char('.')
        + digits(random, 1000, 3) + QStringLiteral("/0001-") + digits(random, 100, 2);
    // The first draw leaves about nine clients in ten at 0; a second draw, made just for the
    // others, picks 1, 2 or 3. Clients therefore use up differing numbers of draws.
    const int situation = random() % 10 == 0 ? static_cast<int>(1 + random() % 3) : 0;
    return {{QStringLiteral("CODIGO"), code},
            {QStringLiteral("NOME"), name},
            {QStringLiteral("NOMEFAN"), tradeName},
            {QStringLiteral("CIDADE"), city},
            {QStringLiteral("TELEFONE"), phone},
            {QStringLiteral("CGC"), cnpj},
            {QStringLiteral("EMAIL"), QStringLiteral("cliente%1@exemplo.com.br").arg(code)},
            {QStringLiteral("SITUACAO"), situation}};
}

} // namespace repquib::bench
