// Number list files: code pages, byte-order mark, line ends, and lines kept as they stand.
#include <gtest/gtest.h>

#include "util/NumberList.h"

using namespace tvx;

namespace {

struct ListCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

class NumberListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NumberListTest, Lines) { EXPECT_EQ(numberListLines(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberListTest,
    ::testing::Values(
        ListCase{"CrLf", "0000101\r\n0000102\r\n", {"0000101", "0000102"}},
        ListCase{"LfAndNoLastEnd", "0000101\n0000102", {"0000101", "0000102"}},
        ListCase{"BlanksAndEmptyLinesKept", " 0000101 \r\n\r\n12\r\n", {" 0000101 ", "", "12"}},
        ListCase{"Utf8WithBom", "\xEF\xBB\xBF" "0000101\r\n\xD0\xAF\r\n", {"0000101", QStringLiteral("Я")}},
        // without the mark the bytes are Windows-1251: 0xDF is "Я"
        ListCase{"Cp1251", "0000101\r\n\xDF\r\n", {"0000101", QStringLiteral("Я")}},
        // saved as "Unicode" (UTF-16), with or without its mark: no NUL cuts a line
        ListCase{"Utf16LeWithBom", QByteArray("\xFF\xFE" "0\0" "1\0\r\0\n\0" "2\0", 12), {"01", "2"}},
        ListCase{"Utf16LeWithoutBom", QByteArray("1\0" "2\0\n\0" "3\0", 8), {"12", "3"}},
        ListCase{"Utf16BeWithBom", QByteArray("\xFE\xFF" "\0" "7\0\n\0" "8", 8), {"7", "8"}},
        ListCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
