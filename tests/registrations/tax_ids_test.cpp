#include "registrations/tax_ids.h"

#include <gtest/gtest.h>

using namespace repquib;

namespace {

struct Case {
    const char *text;
    bool valid;
};

} // namespace

TEST(TaxIds, Cpf)
{
    const Case cases[] = {
        {"000.000.000-00", true},
        {"00000000000", true},
        {"111.111.111-11", true},
        {"222.222.222-22", true},
        {"111.111.111-12", false},
        {"123.456.789-09", true},
        {"12345678909", true},
        {"123.456.789-00", false},
        {"123.456.789-19", false}, // first check digit wrong
        {"123.456.789-08", false}, // second check digit wrong
        {"529.982.247-25", true},
        {"52998224725", true},
        {"529.982.247-52", false},
        {"987.654.321-00", true},
        {"070.680.938-68", true},
        {"000.000.001-91", true},
        {"390.533.447-05", true},
        {"390.533.447-50", false},
        // Only the first two points and the first dash are dropped, wherever they are.
        {"123456.789.09-", true},
        {"1.2345678-909", true},
        {"123.456.789.09", false},
        {"123-456-789-09", false},
        {"123/456/789-09", false},
        // Fewer than eleven digits, or something other than a digit among them.
        {"", false},
        {"123.456.789-0", false},
        {"1234567890", false},
        {"123.456.789-0x", false},
        {" 123.456.789-09", false},
        {"12345678 909", false},
        {"١٢٣٤٥٦٧٨٩٠٩", false}, // digits of another script
        // Anything past the eleventh digit is not read.
        {"123.456.789-09x", true},
        {"12345678909123", true},
        {"123.456.789-00x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCpf(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(TaxIds, Cnpj)
{
    const Case cases[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333-0001-81", false},
        {"11.222.333/0001-80", false},
        {"11.222.333/0001-91", false}, // first check digit wrong
        {"11.222.333/0001-82", false}, // second check digit wrong
        {"19.131.000/0001-59", true},
        {"04.599.741/8000-40", true},
        {"33.892.171/0001-21", true},
        {"33892171000121", true},
        {"33892171000112", false},
        {"60.074.673/0001-18", true},
        {"12.345.678/0001-95", true},
        {"00.000.000/0000-00", true},
        {"11.111.111/1111-80", true},
        {"11.111.111/1111-11", false},
        // Signs out of place or a form of some other length.
        {"", false},
        {"11.222.333/000181", false},
        {"11222333/0001-81", false},
        {"112.22.333/0001-81", false},
        {"11.222.333/0001.81", false},
        {"11,222,333/0001-81", false},
        {"1122233300018", false},
        {"112223330001811", false},
        {"11.222.333/0001-81 ", false},
        // Fourteen or eighteen characters with something other than a digit.
        {"1122233300018a", false},
        {"11.222.333/0001-8a", false},
        {"11.2x2.333/0001-81", false},
        {" 1222333000181", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ValidaCnpj(QString::fromUtf8(c.text)), c.valid) << c.text;
}
