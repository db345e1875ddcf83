#include "printout/layout_dispatch.h"

#include <array>

namespace repquib {

namespace {

struct Layouts {
    int flag0;
    int flag1;
};

// By layout type: "Com grade tamanhos e cores", "3 Colunas (só código e quantidade",
// "Produtos sem cores, sem tamanhos (completo)", "Com grade tamanhos e cores na
// horizontal", "Com IPI sem ST", "Sem desconto multiplo no corpo", "Simples", "Oculta
// Descontos", "Simples Oculta Desconto", "Com complemento na descrição", "Com grade
// taman. e cores 10 Col. sem desc.sem ipi", "Com grade taman. e cores 8 Colunas",
// "Padrão calçados com 8 col".
constexpr std::array<Layouts, 13> table{{
    {1, 2},
    {21, 22},
    {5, 4},
    {3, 3},
    {8, 8},
    {7, 6},
    {9, 9},
    {10, 11},
    {13, 12},
    {19, 18},
    {15, 14},
    {16, 17},
    {20, 20},
}};

} // namespace

int layoutFor(int layoutType, int addressFlag)
{
    if (layoutType < 0 || layoutType >= static_cast<int>(table.size()))
        return 0;
    const Layouts &pair = table[static_cast<std::size_t>(layoutType)];
    if (pair.flag0 == pair.flag1)
        return pair.flag0;
    if (addressFlag == 0)
        return pair.flag0;
    if (addressFlag == 1)
        return pair.flag1;
    return 0;
}

} // namespace repquib
