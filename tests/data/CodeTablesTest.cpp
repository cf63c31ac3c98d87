// Display texts of the enumerated columns.
#include <gtest/gtest.h>

#include "data/CodeTables.h"

using namespace tvx;

namespace {

// One row of the table. An absent code stands for a null column value. The text is what the
// display must show for that code.
struct CodeCase {
  CodeList list;
  std::optional<qint64> code;
  QString text;
};

class CodeTextTest : public ::testing::TestWithParam<CodeCase> {};

// Each case builds its own CodeTables, so the test covers text() right after build(). A code
// inside a list gives its entry. A code on either side of the list gives "Тип неопределен". A null
// code gives an empty string.
TEST_P(CodeTextTest, ShowsTheListEntryOrUndefined) {
  CodeTables t;
  t.build();
  EXPECT_EQ(t.text(GetParam().list, GetParam().code), GetParam().text);
}

// The cases probe both ends of each list and one step past them. StoreTypes has six entries from
// offset 1, so codes 1 and 6 hit it and 0 and 7 miss. DistrTypes has four from 1000, so 1000 to
// 1003 hit and 999 and 1004 miss. TypesCP misses on both 5 and -1.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeTextTest,
    ::testing::Values(CodeCase{CodeList::StoreTypes, 1, "Поставщик (цена поставки)"},
                      CodeCase{CodeList::StoreTypes, 6, "Служебный"},
                      CodeCase{CodeList::StoreTypes, 0, "Тип неопределен"},
                      CodeCase{CodeList::StoreTypes, 7, "Тип неопределен"},
                      CodeCase{CodeList::StoreTypes, std::nullopt, ""},
                      CodeCase{CodeList::DistrTypes, 1000, "Новый"},
                      CodeCase{CodeList::DistrTypes, 1003, "Удален"},
                      CodeCase{CodeList::DistrTypes, 999, "Тип неопределен"},
                      CodeCase{CodeList::DistrTypes, 1004, "Тип неопределен"},
                      CodeCase{CodeList::OrderTypes, 4, "Клиентский (разница выдана)"},
                      CodeCase{CodeList::TypesCP, 3, "Наценка суммой"},
                      CodeCase{CodeList::TypesCP, 5, "Тип неопределен"},
                      CodeCase{CodeList::TypesCP, -1, "Тип неопределен"},
                      CodeCase{CodeList::PaydeskTypes, 2, "Движение по расчетному счету"},
                      CodeCase{CodeList::FinTypes, 1, "Удержано"},
                      CodeCase{CodeList::BonusTypesCB, 2, "Доначислить"},
                      CodeCase{CodeList::PCTypes, 2, "Удалена"},
                      CodeCase{CodeList::SerieReportTypes, 1, "Не сетевой"},
                      CodeCase{CodeList::SerieTypes, 4, "Другое"},
                      CodeCase{CodeList::GoodTypes, 0, "Новый"}));

// A CodeTables is not built until build() runs. text() also takes a QVariant: an empty one gives
// "", like a null code.
TEST(CodeTables, ListsAndOffsetsForTheDropDowns) {
  CodeTables t;
  EXPECT_FALSE(t.isBuilt());
  t.build();
  EXPECT_EQ(t.list(CodeList::StoreTypes).size(), 6);
  EXPECT_EQ(t.list(CodeList::DistrTypes).size(), 4);
  EXPECT_EQ(t.list(CodeList::OrderTypes).size(), 5);
  EXPECT_EQ(CodeTables::offset(CodeList::StoreTypes), 1);
  EXPECT_EQ(CodeTables::offset(CodeList::DistrTypes), 1000);
  EXPECT_EQ(CodeTables::offset(CodeList::GoodTypes), 0);
  EXPECT_EQ(t.text(CodeList::FinTypes, QVariant()), "");
  EXPECT_EQ(t.text(CodeList::FinTypes, QVariant(0)), "Оплачено");
}

// Code 2 and a missing code give the same text.
TEST(CodeTables, SexTexts) {
  EXPECT_EQ(sexText(0), "Мужчина");
  EXPECT_EQ(sexText(1), "Женщина");
  EXPECT_EQ(sexText(2), "Не указан");
  EXPECT_EQ(sexText(std::nullopt), "Не указан");
}

}  // namespace
