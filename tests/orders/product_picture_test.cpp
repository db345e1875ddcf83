/*
 * Checks that productPicturePath builds a .jpg path from a folder and a product code by text
 * alone, and gives no path when either is unfit.
 */
#include "orders/product_picture.h"

#include <gtest/gtest.h>

namespace repquib {
namespace {

TEST(ProductPicture, PathIsTheFolderAndTheCodeWhenTheCodeIsAPlainFileName)
{
    EXPECT_EQ(productPicturePath(QStringLiteral("/fotos/rep5"), QStringLiteral("REF-10 A")),
              QStringLiteral("/fotos/rep5/REF-10 A.jpg"));
    EXPECT_EQ(productPicturePath(QStringLiteral("/fotos/rep5/"), QStringLiteral("123")),
              QStringLiteral("/fotos/rep5/123.jpg"));
    // Backslashes in the folder turn into slashes, whereas one in the code refuses it.
    EXPECT_EQ(productPicturePath(QStringLiteral("fotos\\rep5"), QStringLiteral("123")),
              QStringLiteral("fotos/rep5/123.jpg"));
}

TEST(ProductPicture, CodesThatAreNoPlainFileNameOrAMissingFolderGiveNoPicture)
{
    // Separators, "..", a drive prefix, control characters and blanks refuse a code; an empty or
    // blank folder refuses even a good one.
    const struct {
        const char *folder;
        const char *code;
    } refused[] = {
        {"/fotos", "../segredo"}, {"/fotos", ".."}, {"/fotos", "a/b"}, {"/fotos", "a\\b"},
        {"/fotos", "C:x"}, {"/fotos", "/etc/passwd"}, {"/fotos", "a\tb"}, {"/fotos", "a\nb"},
        {"/fotos", ""}, {"/fotos", "   "}, {"", "REF1"}, {"  ", "REF1"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.code);
        EXPECT_FALSE(productPicturePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.code)).has_value());
    }
}

} // namespace
} // namespace repquib
