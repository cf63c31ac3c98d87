// The goods import against a real database: new products into their series by article range
// with the chosen status and a price per category, the products already there and repeats
// inside the file left alone, deleted records skipped, the file never changed, and a file that
// fails anywhere leaving the catalogue as it was. The price arithmetic and the checks are
// tables of their own.
#include <gtest/gtest.h>

#include <QFile>

#include "catalogue/GoodsImport.h"
#include "support/DbfBuilder.h"
#include "support/OfficeFixture.h"
#include "support/Producers.h"
#include "support/SampleData.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// kCaption titles the import's messages. kFailed opens every failure text, followed by the file
// and the record when there is one.
const QString kCaption = QStringLiteral("Импортирование прайс-листа");
const QString kFailed = QStringLiteral("Во время импортирования прайс-листа произошли ошибки!");

// Parses a literal into an exact decimal; used only with the literals of these tests.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

class GoodsImportTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    office = &sampleOffice();
    // A third series, so sets, network products and the others each have their own (3, 1 and 2).
    execSql(db.path(), {"insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (3, 'Наборы', 0, 1)"});
    // Each test writes its table to this path and hands it to the window.
    path = dataDir.filePath(QStringLiteral("PRICE.DBF"));
  }
  // Plays the window: series 3 for sets, 1 for network products, 2 for the others, status 2,
  // the categories as `rules` say; then chooses `file`.
  void script(const QVector<ImportPriceRule>& rules, const QString& file) {
    // Queued for the next time the import window opens. rules[i] sets v.prices[i] by position, so
    // rules must not outnumber the categories the window offers; with no rules, the prices stay as
    // offered.
    catalogueDialogs.goodsImports.push_back([rules, file](GoodsImportValues& v) {
      v.setsSerie = 3;
      v.networkSerie = 1;
      v.otherSerie = 2;
      v.status = 2;
      for (int i = 0; i < rules.size(); ++i) {
        v.prices[i].correction = rules[i].correction;
        v.prices[i].value = rules[i].value;
        v.prices[i].rounding = rules[i].rounding;
      }
      // The chosen file; an empty string stands for the choice being cancelled.
      return file;
    });
  }
  // Empty when the file cannot be opened.
  QByteArray fileBytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString good(int article) {
    // One product as "name|score|series|status", e.g. "Крем для рук|10.50|1|1".
    return scalarText(QStringLiteral("select GOOD_NAME || '|' || GOOD_SCORE || '|' || GOOD_SERIE_ID || '|' || GOOD_TYPE "
                                     "from GOODS where GOOD_ARTICLE = %1").arg(article));
  }
  QString prices(int article) {
    // All prices of an article as "category=price", ordered by category and joined by spaces, e.g.
    // "1=80.00 2=99.99".
    return scalarText(QStringLiteral("select list(PR_CATEGORY || '=' || PR_PRICE, ' ') from (select PR_CATEGORY, PR_PRICE "
                                     "from PRICES where PR_ARTICLE = %1 order by PR_CATEGORY)").arg(article));
  }
  QString categoryName(int id) { return scalarText(QStringLiteral("select PC_NAME from PRICES_CATEGORIES where PC_ID = %1").arg(id)); }
  // Goods times 1000 plus prices in one number, so a single comparison shows that neither table
  // changed while PRICES stays under 1000 rows.
  qint64 goodsCount() { return scalar("select count(*) from GOODS") * 1000 + scalar("select count(*) from PRICES"); }

  Office* office = nullptr;
  QString path;
};

TEST_F(GoodsImportTest, NewProductsGoInWithSeriesStatusAndPricesAndTheRestIsLeftAlone) {
  DbfBuilder b;
  // Columns are article, name, score, price: 750000 gets score 12.50, and its 99.95 is the price
  // the rules below work on.
  b.add("750000", QStringLiteral("Набор \"Ёлка\" №1"), "12.50", "99.95");  // sets
  b.add("123456", QStringLiteral("Крем для лица"), "1.25", "10.25");       // network products
  b.add("1001", QStringLiteral("Другой крем"), "99", "5.00");              // already there
  b.add("555555", QStringLiteral("Удалено"), "1", "1");                    // deleted
  b.add("900001", QStringLiteral("Ёлочная игрушка"), "0", "20.50");        // the others
  b.add("123456.7", QStringLiteral("Повтор"), "7", "7");                   // a repeat: the first one stays
  // 36 more records, 800000 to 800035, make 42 in all; the progress steps go up to 40.
  for (int i = 0; i < 36; ++i) b.add(QByteArray::number(800000 + i), QStringLiteral("Товар %1").arg(i), "0", "1");
  // Indexes count from 0: record 4 (555555) and record 20 (800013) are deleted, so 35 of the 36 go
  // in.
  b.deleted = {3, 19};  // record 20 deleted: its progress is shown all the same
  b.codePageMark = 0x57;
  b.write(path);
  const QByteArray before = fileBytes();

  // multiplied by 1.2 with the three roundings: 119.94, 119.9 and 120
  script({{1, "", 3, dec("1.2"), 0}, {2, "", 3, dec("1.2"), 1}, {3, "", 3, dec("1.2"), 2}}, path);
  // Rules read category, name, correction, value, rounding, where rounding 0 keeps cents, 1 rounds
  // to tenths and 2 to whole units. The same rules give 12.30, 12.30, 12.00 for 10.25, and 24.60,
  // 24.60, 25.00 for 20.50.
  EXPECT_TRUE(office->goodsImport.goodsImport());
  // 42 records: 1 already in the catalogue (1001), 1 repeat and 2 deleted are skipped, leaving 38
  // imported.
  EXPECT_EQ(seam.texts(), QStringList{"Прайс-лист успешно импортирован!\rЗаписей в файле: 42, импортировано: 38, "
                                      "пропущено: 4 (уже есть в каталоге: 1, повторы в файле: 1, удалены: 2)."});
  EXPECT_EQ(seam.messages.back().caption, kCaption);
  ASSERT_EQ(seam.logs.size(), 1u);
  // "123456.7" is read as article 123456, so record 6 repeats record 2, and record 2 is the one
  // kept.
  EXPECT_EQ(seam.logs[0], QStringList{"Артикул 123456 (запись 6) повторяется в файле: взята запись 2"});

  EXPECT_EQ(good(750000), "Набор \"Ёлка\" №1|12.50|3|2");
  EXPECT_EQ(prices(750000), "1=119.94 2=119.90 3=120.00");
  EXPECT_EQ(good(123456), "Крем для лица|1.25|1|2");
  EXPECT_EQ(prices(123456), "1=12.30 2=12.30 3=12.00");
  EXPECT_EQ(good(900001), "Ёлочная игрушка|0.00|2|2");
  EXPECT_EQ(prices(900001), "1=24.60 2=24.60 3=25.00");
  // 1001 keeps the name, score, series, status and prices it had, not the file's "Другой крем" and
  // its price.
  EXPECT_EQ(good(1001), "Крем для рук|10.50|1|1");
  EXPECT_EQ(prices(1001), "1=80.00 2=99.99");
  EXPECT_EQ(scalar("select count(*) from GOODS where GOOD_ARTICLE = 555555"), 0);
  // 35, because 800013 is deleted.
  EXPECT_EQ(scalar("select count(*) from GOODS where GOOD_ARTICLE between 800000 and 800035 and GOOD_SERIE_ID = 1"), 35);

  // the window showed what the database has, and the progress every 20 records
  ASSERT_EQ(catalogueDialogs.goodsImportChoices.size(), 1u);
  // The window opened once, offering the 3 series and 3 categories read from the database.
  EXPECT_EQ(catalogueDialogs.goodsImportChoices[0].series.size(), 3);
  EXPECT_EQ(catalogueDialogs.goodsImportChoices[0].categories.size(), 3);
  // Deleted record 20 still counts toward the step of 20.
  EXPECT_EQ(catalogueDialogs.importProgress,
            (QStringList{"Импорт прайс-листа", "Импорт прайс-листа - обработано 20 позиций.",
                         "Импорт прайс-листа - обработано 40 позиций."}));
  // The list finds the new article, so it was read again after the import.
  EXPECT_TRUE(office->catalogue.goodList().locate(QStringLiteral("GOOD_ARTICLE"), 750000));  // the list re-read

  EXPECT_EQ(fileBytes(), before);  // not even the code-page mark was written
}

TEST_F(GoodsImportTest, AFailureAnywhereLeavesTheCatalogueAsItWas) {
  const qint64 before = goodsCount();
  // Writes the table, forgets earlier messages and opens the window with no rules. It checks that
  // the import fails and that neither GOODS nor PRICES changed, then returns the texts shown.
  auto run = [&](const DbfBuilder& b) {
    b.write(path);
    seam.messages.clear();
    script({}, path);
    EXPECT_FALSE(office->goodsImport.goodsImport());
    EXPECT_EQ(goodsCount(), before);
    return seam.texts();
  };
  {
    SCOPED_TRACE("a name too long for the catalogue in the last record");
    DbfBuilder b;
    // The file's name field is widened to 200 so a 151-character name fits in the file, while the
    // catalogue takes 150.
    b.fields[2].width = 200;
    b.add("750001", QStringLiteral("Набор"), "1", "10");
    // The first record is valid, so the unchanged count shows it was not kept either.
    b.add("750002", QString(151, QLatin1Char('x')), "1", "10");
    EXPECT_EQ(run(b), QStringList{kFailed + "\rФайл: " + path + "\rЗапись 2: наименование длиннее 150 символов (151): \"" +
                                  QString(151, QLatin1Char('x')) + "\""});
  }
  {
    SCOPED_TRACE("a record that is not a number");
    DbfBuilder b;
    b.add("750001", QStringLiteral("Набор"), "1", "10");
    b.add("75x002", QStringLiteral("Набор"), "1", "10");
    EXPECT_EQ(run(b), QStringList{kFailed + "\rФайл: " + path + "\rЗапись 2: в поле 1 (артикул) не число: \"75x002\"."});
  }
  {
    SCOPED_TRACE("a header that lies about the records");
    DbfBuilder b;
    b.add("750001", QStringLiteral("Набор"), "1", "10");
    // The header claims 2 records while only 1 is written.
    b.recordCount = 2;
    const QStringList texts = run(b);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(kFailed + "\rФайл: " + path + "\rФайл короче")) << texts[0].toStdString();
  }
  {
    SCOPED_TRACE("a price that does not fit");
    DbfBuilder b;
    b.add("750001", QStringLiteral("Набор"), "1", "999999999999");
    b.write(path);
    seam.messages.clear();
    // 999999999999 × 99999999 is about 1e20, past what a price can hold. This failure shows
    // kFailed alone, without a file or record.
    script({{1, "", 3, dec("99999999"), 0}}, path);
    EXPECT_FALSE(office->goodsImport.goodsImport());
    EXPECT_EQ(seam.texts(), QStringList{kFailed});
    EXPECT_EQ(goodsCount(), before);
  }
  // the choice of the file cancelled
  seam.messages.clear();
  // An empty file name is the choice cancelled, so nothing is read.
  script({}, QString());
  EXPECT_FALSE(office->goodsImport.goodsImport());
  EXPECT_EQ(seam.texts(), QStringList{"Импорт прайс-листа отменен!"});
}

// A table LibreOffice saved (its names in UTF-8) goes in with its names as written, and the log
// says which code page they were read in and names every negative price kept with its article.
TEST_F(GoodsImportTest, ALibreOfficeTableInUtf8GoesInWithItsNamesAndNegativePricesAreLogged) {
  const QString lo = producerFile(QStringLiteral("price-utf8.dbf"));
  TVX_REQUIRE_PRODUCER(lo, QStringLiteral("price-utf8.dbf"));
  // category 2 reduced by 100: the 99.95 and 10.25 of the file become negative, as ruled
  script({{1, "", 0, Decimal(), 0}, {2, "", 2, dec("100"), 0}, {3, "", 0, Decimal(), 0}}, lo);
  // Correction 0 with value Decimal() leaves a price unchanged; correction 2 subtracts, so 99.95 −
  // 100 = −0.05. Negative prices do not stop the import; they are logged.
  EXPECT_TRUE(office->goodsImport.goodsImport());
  EXPECT_EQ(seam.texts(), QStringList{"Прайс-лист успешно импортирован!\rЗаписей в файле: 3, импортировано: 3, пропущено: 0."});
  EXPECT_EQ(good(123456), "Шампунь Ёлка с ромашкой|1.50|1|2");
  EXPECT_EQ(good(750000), "Набор «Утро»|2.00|3|2");
  EXPECT_EQ(good(900001), "Крем для рук|0.25|2|2");
  EXPECT_EQ(prices(123456), "1=99.95 2=-0.05 3=99.95");
  ASSERT_EQ(seam.logs.size(), 1u);
  // The category's name is read from the database, not written into the test.
  const QString sale = "цена в категории \"" + categoryName(2) + "\" отрицательная: ";
  EXPECT_EQ(seam.logs[0], (QStringList{
                              "Файл записан не в кодировке DOS (CP866): наименования прочитаны в кодировке UTF-8.",
                              "Артикул 123456 (запись 1): " + sale + "-0.05",
                              "Артикул 750000 (запись 2): " + sale + "-75.00",
                              "Артикул 900001 (запись 3): " + sale + "-89.75",
                          }));
}

TEST_F(GoodsImportTest, EmptySeriesOrCategoriesAreSaidBeforeTheWindowOpens) {
  // Only the series are emptied; the price categories remain, so only the series message is shown.
  execSql(db.path(), {"delete from ITEMS", "delete from PRICES", "delete from GOODS", "delete from SERIES"});
  EXPECT_FALSE(office->goodsImport.goodsImport());  // the window, closed at once
  EXPECT_EQ(seam.texts(), QStringList{"Таблица \"Серии\" пуста. Сначала заполните ее."});
  ASSERT_EQ(catalogueDialogs.goodsImportChoices.size(), 1u);
  // Default choices have both tables empty: categories are named first, then series.
  const GoodsImportChoices none;
  EXPECT_EQ(GoodsImport::emptyChoices(none),
            (QStringList{"Таблица \"Категории цен\" пуста. Сначала заполните ее.",
                         "Таблица \"Серии\" пуста. Сначала заполните ее."}));
}

// One price: its base from the file, the correction type and value, the rounding, and the text
// importPrice must give.
struct PriceCase {
  const char* base;
  int correction;
  const char* value;
  int rounding;
  const char* expected;
};

// Every correction and rounding, ties to the even neighbour on the exact value.
TEST(GoodsImportPriceTest, CorrectionThenRoundingOnExactDecimals) {
  // Correction 0 leaves the base, 1 adds, 2 subtracts, 3 multiplies and 4 divides. Rounding 0 is
  // to cents, 1 to tenths, 2 to whole units. For example, 10.35 / 2 = 5.175 gives 5.18, 0.25 × 0.5
  // = 0.125 gives 0.12, 10.00 − 10.50 stays negative at −0.50, and 1 / 3 gives 0.33.
  const PriceCase cases[] = {
      {"99.95", 3, "1.2", 0, "119.94"}, {"99.95", 3, "1.2", 1, "119.90"}, {"99.95", 3, "1.2", 2, "120.00"},
      {"10.25", 0, "0", 1, "10.20"},    {"10.35", 0, "0", 1, "10.40"},    {"10.75", 0, "0", 1, "10.80"},
      {"2.5", 0, "0", 2, "2.00"},       {"3.5", 0, "0", 2, "4.00"},       {"10.25", 0, "0", 0, "10.25"},
      {"10.00", 1, "0.25", 1, "10.20"}, {"10.00", 1, "0.35", 1, "10.40"}, {"10.00", 2, "10.50", 0, "-0.50"},
      {"10.00", 2, "0.5", 2, "10.00"},  {"0.25", 3, "0.5", 0, "0.12"},    {"0.25", 3, "1.5", 0, "0.38"},
      {"10.25", 4, "2", 0, "5.12"},     {"10.35", 4, "2", 0, "5.18"},     {"20.5", 4, "2", 1, "10.20"},
      {"1", 4, "3", 0, "0.33"},         {"2", 4, "3", 0, "0.67"},         {"5", 4, "2", 2, "2.00"},
      {"1.125", 0, "0", 0, "1.12"},     {"1.135", 0, "0", 0, "1.14"},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 type %2 by %3 rounding %4").arg(c.base).arg(c.correction).arg(c.value).arg(c.rounding).toStdString());
    // The rule's category and name do not matter here, only correction, value and rounding.
    const Decimal price = importPrice(dec(c.base), {1, "", c.correction, dec(c.value), c.rounding});
    EXPECT_EQ(price.toString(), QLatin1String(c.expected));
  }
}

TEST(GoodsImportPriceTest, SeriesByArticleRange) {
  GoodsImportValues v;
  v.setsSerie = 7;
  v.networkSerie = 8;
  v.otherSerie = 9;
  // 700000 to 799999 go to sets. 123456, 699999 and 800000 to 899999 go to network products.
  // 900000 and above go to the others.
  const std::pair<int, int> cases[] = {{750000, 7}, {700000, 7}, {799999, 7}, {123456, 8}, {699999, 8},
                                       {800000, 8}, {899999, 8}, {900000, 9}, {1234567, 9}};
  for (const auto& [article, serie] : cases) EXPECT_EQ(importSerie(v, article), serie) << article;
}

TEST(GoodsImportPriceTest, ChecksInTheirOrder) {
  GoodsImportValues ok;
  ok.setsSerie = ok.networkSerie = ok.otherSerie = 1;
  // A valid start: one category unchanged, one multiplied by 1.5 and rounded to whole units.
  ok.prices = {{1, "A", 0, Decimal(), 0}, {2, "B", 3, dec("1.5"), 2}};
  // A passing check converts to false.
  EXPECT_FALSE(checkGoodsImport(ok));
  using R = GoodsImportRefusal;
  struct Case {
    std::function<void(GoodsImportValues&)> change;
    R::Field field;
    int row;
    const char* message;
  };
  // Most cases break two things, so only the first in check order is reported: sets, network and
  // other series, status, correction, value, rounding. row is -1 for whole-form fields and the
  // price index otherwise; with both roundings unset, row 0 is reported. Correction 4 divides, so
  // a value of 0 is refused for it.
  const Case cases[] = {
      {[](auto& v) { v.setsSerie = 0; v.networkSerie = 0; }, R::SetsSerie, -1, "Не выбрана серия для наборов продукции!"},
      {[](auto& v) { v.networkSerie = 0; v.status = -1; }, R::NetworkSerie, -1, "Не выбрана cерия для сетевой продукции!"},
      {[](auto& v) { v.otherSerie = 0; }, R::OtherSerie, -1, "Не выбрана cерия для НЕ сетевой продукции!"},
      {[](auto& v) { v.status = -1; v.prices[0].correction = -1; }, R::Status, -1, "Не выбран тип продукции!"},
      {[](auto& v) { v.prices[1].correction = -1; }, R::Correction, 1, "Не выбран тип коррекции цены!"},
      {[](auto& v) { v.prices[0].value = dec("-0.01"); }, R::Value, 0, "Величина коррекции цены не может быть отрицательной!"},
      {[](auto& v) { v.prices[1].correction = 4; v.prices[1].value = Decimal(); }, R::Value, 1,
       "Величина коррекции цены не может быть равной 0 для данного типа коррекции!"},
      {[](auto& v) { v.prices[0].rounding = -1; v.prices[1].rounding = -1; }, R::Rounding, 0, "Не выбран способ округления цены!"},
  };
  for (const Case& c : cases) {
    GoodsImportValues v = ok;
    c.change(v);
    const GoodsImportRefusal r = checkGoodsImport(v);
    EXPECT_EQ(r.field, c.field) << c.message;
    EXPECT_EQ(r.row, c.row) << c.message;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
  }
}

}  // namespace
