// The "Финансы", "Прайс-лист", "Отчеты" and "Настройки" pages on the sample office: their
// controls and hints, what their grids show, and what their working buttons do.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "app/pages/FinancesPage.h"
#include "app/pages/PriceListPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "ui/Buttons.h"
#include "ui/DataGrid.h"
#include "support/PageTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

using OtherPagesTest = PageTest;

// A money text as the grids show it in the user's locale.
QString money(const char* text) { return QString::fromLatin1(text).replace('.', QLocale().decimalPoint()); }

// Texts of the page's caption bars, sorted.
QStringList captionBars(const QWidget& p) {
  // Sorting lets each test compare against one fixed list in alphabetical order, whatever order
  // captionTexts returns the bars in.
  QStringList out = captionTexts(p);
  out.sort();
  return out;
}

// ------------------------------------------------------------------ "Финансы"

TEST_F(OtherPagesTest, FinancesPageControlsHintsAndRegistrations) {
  auto& p = page<FinancesPage>();
  // The expected list is already sorted, because captionBars sorts what it finds before the
  // comparison.
  EXPECT_EQ(captionBars(p), (QStringList{"Движение финансов", "Получатель платежа", "Склад"}));
  EXPECT_EQ(child<CaptionBar>(p, "fcbGrantee")->toolTip(), "Склад получатель (финансовая сверка со складом)");
  EXPECT_EQ(edit(p, "STORE_ID")->toolTip(), "Номер текущего склада");
  EXPECT_EQ(edit(p, "STORE_NAME")->toolTip(), "Название текущего склада");
  // Both store fields are for display only; the store is changed through the navigation and find
  // controls checked below.
  EXPECT_TRUE(edit(p, "STORE_ID")->isReadOnly());
  EXPECT_TRUE(edit(p, "STORE_NAME")->isReadOnly());

  // Each entry names a tool button, its expected hint and a flag; every button on this page is
  // listed with the flag set.
  expectButtons(p, {
                       {"frsbStoreFirst", "Перейти к первому складу", true},
                       {"frsbStorePrior", "Перейти к предыдущему складу", true},
                       {"frsbStoreNext", "Перейти к следующему складу", true},
                       {"frsbStoreLast", "Перейти к последнему складу", true},
                       {"frsbStoreFind", "Найти склад по номеру", true},
                       {"frsbStoreRichFind", "Расширенный поиск покупателя", true},
                       {"frsbGranteeFind", "Найти получателя по номеру", true},
                       {"frsbFinUpdate", "Обновить список движения финансов", true},
                       {"frsbFinNew", "Добавить новую запись движения финансов", true},
                       {"frsbFinEdit", "Редактировать информацию о текущей записи движения финансов", true},
                       {"frsbFinDelete", "Удалить текущую запись движения финансов", true},
                       {"frsbFinPrint", "Печатать приходный кассовый ордер", true},
                   });

  auto* store = child<NumberEdit>(p, "fedStoreID");
  auto* grantee = child<NumberEdit>(p, "fedGranteeID");
  // The tags 5 and 6 recur in the find-button check below, where each find button must ask for the
  // search that belongs to its own field's tag.
  EXPECT_EQ(store->tag(), 5);
  EXPECT_EQ(store->toolTip(), "Номер склада для поиска");
  EXPECT_EQ(grantee->tag(), 6);
  EXPECT_EQ(grantee->toolTip(), "Номер получателя для поиска");
  // Both number fields are registered with the services, store field first, so the order of
  // registration is part of what is checked.
  EXPECT_EQ(services->numberFields, (QVector<NumberEdit*>{store, grantee}));

  auto* periods = child<QComboBox>(p, "fcbxPeriods");
  auto* granteeName = child<QComboBox>(p, "fedGranteeName");
  EXPECT_EQ(periods->toolTip(), "Текущий период");
  EXPECT_EQ(granteeName->toolTip(), "Текущий получатель");
  EXPECT_FALSE(periods->isEditable());
  EXPECT_FALSE(granteeName->isEditable());
  // Only the periods combo is registered as a period selector and only the grantee combo as a
  // grantee selector; the page registers no supplier selector.
  EXPECT_EQ(services->periodSelectors, (QVector<QComboBox*>{periods}));
  EXPECT_EQ(services->granteeSelectors, (QVector<QComboBox*>{granteeName}));
  EXPECT_TRUE(services->supplierSelectors.isEmpty());

  // The ASSERT stops the test when there is not exactly one store navigator, so storeNavs[0] on
  // the next line is never read out of range.
  ASSERT_EQ(services->storeNavs.size(), 1);
  expectNav(services->storeNavs[0], p, "frsbStore");
  // This page navigates stores only, so it registers no customer or distributor navigators.
  EXPECT_TRUE(services->custNavs.isEmpty());
  EXPECT_TRUE(services->distrNavs.isEmpty());

  // each find button asks for its own field's search, as Enter there does
  expectFindButtons(p, {{"frsbStoreFind", "fedStoreID", 5, "2"}, {"frsbGranteeFind", "fedGranteeID", 6, "1"}});
}

TEST_F(OtherPagesTest, FinancesGridShowsTheCurrentStoresMovements) {
  auto& p = page<FinancesPage>();
  Office& d = *office;
  auto* grid = child<DataGrid>(p, "fdgeFinances");
  // The movements grid highlights whole rows, unlike the three price-list grids further down.
  EXPECT_TRUE(grid->wholeRowSelect());
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(titles(m), (QStringList{"№ записи", "Номер >", "Получатель платежа", "Дата", "Период", "Тип платежа",
                                    "Валюта", "Сумма", "Касса", "Примечание", "Дата созд.", "Время созд.", "Дата ред.",
                                    "Время ред.", "КОС", "КОР"}));
  EXPECT_EQ(widths(grid), widened(grid, {70, 70, 200, 70, 105, 200, 200, 120, 200, 500, 75, 75, 75, 75, 50, 50}));
  EXPECT_EQ(m->rowCount(), 0);  // the main store has no movements

  d.core.curPage = 30;
  // Selecting the Lenin store must fill the two read-only store fields and reload the grid with
  // that store's movements.
  ASSERT_TRUE(d.participants.storeSelected(sample::kLeninStore));
  EXPECT_EQ(edit(p, "STORE_ID")->text(), sample::kLeninStore);
  EXPECT_EQ(edit(p, "STORE_NAME")->text(), "Склад на Ленина");
  ASSERT_EQ(m->rowCount(), 2);
  // The expected date and period are taken from the current date, because the row's date column
  // shows today and its period column shows today's period name.
  const QString today = QDate::currentDate().toString("dd.MM.yyyy");
  const QString period = d.core.periodName(periods::codeOf(QDate::currentDate()));
  // An empty period name would mean the periods table does not cover today; the ASSERT stops the
  // test there rather than comparing against an empty string.
  ASSERT_FALSE(period.isEmpty());
  // Only the first ten columns are checked here; the creation and edit dates and times, and the
  // last two columns, are not compared.
  const QStringList first = {"1",      sample::kMainStore, "Главный склад", today, period, "Оплачено", "Российский рубль",
                             money("1500.50"), "Поступление/выплата из кассы", "Оплата"};
  // The column number is streamed into each failure so that a mismatch names its column.
  for (int i = 0; i < first.size(); ++i) EXPECT_EQ(cell(m, 0, i), first[i]) << "column " << i;
  EXPECT_EQ(cell(m, 1, 5), "Удержано");
  EXPECT_EQ(cell(m, 1, 6), "Российский рубль");
  EXPECT_EQ(cell(m, 1, 7), money("200.00"));
  EXPECT_EQ(cell(m, 1, 8), "Поступление/выплата не из кассы");
  // The second movement has no note, so its note cell is an empty string.
  EXPECT_EQ(cell(m, 1, 9), "");

  // the update button re-reads the current store's movements
  execSql(db.path(), {"insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, "
                      "FIN_SUM, FIN_PAYDESK) values (30, '0000002', '0000001', 24000, 0, 643, 75.25, 2)"});
  // The row was written straight into the table, so it shows up only after the update button
  // re-reads the current store's movements.
  click(p, "frsbFinUpdate");
  // The ASSERT guards the reads of row 2 below; with FIN_PAYDESK 2 the Касса column reads
  // "Движение по расчетному счету".
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(cell(m, 2, 0), "30");
  EXPECT_EQ(cell(m, 2, 7), money("75.25"));
  EXPECT_EQ(cell(m, 2, 8), "Движение по расчетному счету");
}

TEST_F(OtherPagesTest, FinancesPageStoreNameAndGranteeSelectorStretch) {
  auto& p = page<FinancesPage>();
  // The page is shown at a known width first so that the widths taken before the resize come from
  // a real layout.
  p.resize(768, 520);
  showActive(p);
  const char* names[] = {"STORE_NAME", "fedGranteeName", "STORE_ID", "fedStoreID", "fedGranteeID", "fcbxPeriods"};
  QHash<QString, int> before;
  for (const char* n : names) before[n] = child<QWidget>(p, n)->width();
  p.resize(968, 520);
  // Processing events lets the layouts act on the resize before the widths are read again.
  QApplication::processEvents();
  // grow returns how many pixels a widget gained between the two sizes.
  auto grow = [&](const char* n) { return child<QWidget>(p, n)->width() - before[n]; };
  // The page grows by 968 - 768 = 200 pixels, and both the store name and the grantee combo take
  // all 200, while the four fields in the loop below keep their widths.
  EXPECT_EQ(grow("STORE_NAME"), 200);
  EXPECT_EQ(grow("fedGranteeName"), 200);
  for (const char* n : {"STORE_ID", "fedStoreID", "fedGranteeID", "fcbxPeriods"}) EXPECT_EQ(grow(n), 0) << n;
}

// ------------------------------------------------------------------ "Прайс-лист"

const QStringList kFixedGoodsTitles = {"Артикул", "Наименование", "Баллы", "№ серии", "Название серии",
                                       "Тип", "Цвет шрифта", "Цвет фона", "Отчетность"};

TEST_F(OtherPagesTest, PriceListPageToolbarsSeriesAndCategories) {
  auto& p = page<PriceListPage>();
  EXPECT_EQ(captionBars(p), (QStringList{"Категории цен", "Прайс-лист", "Серии"}));
  // Each toolbar button is listed with its name, expected hint and flag, and every entry has the
  // flag set.
  expectButtons(p, {
                       {"prsbSerieUpdate", "Обновить список серий", true},
                       {"prsbSerieNew", "Добавить новую серию", true},
                       {"prsbSerieEdit", "Редактировать информацию о текущей серии", true},
                       {"prsbSerieDelete", "Удалить текущую серию", true},
                       {"prsbGoodUpdate", "Обновить прайс-лист", true},
                       {"prsbGoodNew", "Добавить новую прозицию в прайс-лист", true},
                       {"prsbGoodEdit", "Редактировать информацию о текущей позиции прайс-листа", true},
                       {"prsbGoodDelete", "Удалить текущую позицию прайс-листа", true},
                       {"prsbGoodPrint", "Печатать прайс-лист", true},
                       {"prsbGoodImport", "Импортировать прайс-лист", true},
                       {"prsbPCUpdate", "Обновить список категорий цен", true},
                       {"prsbPCNew", "Добавить новую категорию цен", true},
                       {"prsbPCEdit", "Редактировать информацию о текущей категоию цен", true},
                       {"prsbPCDelete", "Удалить текущую категорию цен", true},
                   });

  auto* series = child<DataGrid>(p, "pdgeSeries");
  const QAbstractItemModel* sm = series->model();
  EXPECT_EQ(titles(sm), (QStringList{"№ серии", "Название", "Тип отчетности", "Статус", "Цвет шрифта", "Цвет фона",
                                     "Примечание"}));
  EXPECT_EQ(widths(series), widened(series, {70, 450, 200, 200, 100, 100, 500}));
  // The ASSERT makes sure both rows exist before their cells are read.
  ASSERT_EQ(sm->rowCount(), 2);
  // the colours are swatches, no text
  const QStringList cosmetics = {"1", "Косметика", "Сетевой", "Продукция", "", "", ""};
  for (int i = 0; i < cosmetics.size(); ++i) EXPECT_EQ(cell(sm, 0, i), cosmetics[i]) << "column " << i;
  // The second series differs from the first in report type and status, and like the first it
  // shows no text in its colour columns.
  EXPECT_EQ(cell(sm, 1, 2), "Не сетевой");
  EXPECT_EQ(cell(sm, 1, 3), "Литература");
  EXPECT_EQ(cell(sm, 1, 4), "");

  auto* pc = child<DataGrid>(p, "pdgePC");
  const QAbstractItemModel* pm = pc->model();
  EXPECT_EQ(titles(pm), (QStringList{"№ категории", "Название", "Валюта", "Статус"}));
  EXPECT_EQ(widths(pc), widened(pc, {120, 500, 200, 200}));
  // The three sample categories are present, and row 1 is category 2, "Продажная".
  ASSERT_EQ(pm->rowCount(), 3);
  EXPECT_EQ((QStringList{cell(pm, 1, 0), cell(pm, 1, 1), cell(pm, 1, 2), cell(pm, 1, 3)}),
            (QStringList{"2", "Продажная", "Российский рубль", "Обычная"}));

  // none of these grids highlights the whole row
  for (const char* g : {"pdgeSeries", "pdgeGoods", "pdgePC"}) EXPECT_FALSE(child<DataGrid>(p, g)->wholeRowSelect()) << g;

  // SERIE_TYPE 1 is shown as "Набор продукции", where the two sample series read "Продукция" and
  // "Литература".
  execSql(db.path(), {"insert into SERIES (SERIE_ID, SERIE_NAME, SERIE_REPORT_TYPE, SERIE_TYPE) values (3, 'Наборы', 0, 1)"});
  click(p, "prsbSerieUpdate");
  // The inserted series is shown only after the series update button re-reads the table, and it
  // appears as row 2.
  ASSERT_EQ(sm->rowCount(), 3);
  EXPECT_EQ(cell(sm, 2, 1), "Наборы");
  EXPECT_EQ(cell(sm, 2, 3), "Набор продукции");
}

TEST_F(OtherPagesTest, PriceListGoodsGridHasAPriceColumnPerCategory) {
  auto& p = page<PriceListPage>();
  auto* grid = child<DataGrid>(p, "pdgeGoods");
  const QAbstractItemModel* m = grid->model();
  EXPECT_EQ(titles(m), (QStringList{"Артикул", "Наименование", "Баллы", "Закупочная", "Продажная", "Розничная",
                                    "№ серии", "Название серии", "Тип", "Цвет шрифта", "Цвет фона", "Отчетность"}));
  // Each of the three category price columns is 120 wide, between the 100-wide points column and
  // the 70-wide series number column.
  EXPECT_EQ(widths(grid), widened(grid, {70, 450, 100, 120, 120, 120, 70, 450, 150, 100, 100, 150}));
  // Price columns take field "PC<n>" and tag n for the n-th category, so for i = 0 cols[3] is
  // "PC1" with tag 1; the columns around them keep tag 0.
  const QVector<ColumnDef>& cols = p.goodsModel()->columns();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cols[3 + i].field, QStringLiteral("PC%1").arg(i + 1));
    EXPECT_EQ(cols[3 + i].tag, i + 1);
  }
  EXPECT_EQ(cols[2].tag, 0);
  EXPECT_EQ(cols[6].tag, 0);

  // Row 0 is the hand cream and row 2 is the catalogue; the row between them is not checked here.
  ASSERT_EQ(m->rowCount(), 3);
  const QStringList cream = {"1001", "Крем для рук", money("10.50"), money("80.00"), money("99.99"), money("0.00"),
                             "1",    "Косметика",    "Обычный",      "",             "",             "Сетевой"};
  for (int i = 0; i < cream.size(); ++i) EXPECT_EQ(cell(m, 0, i), cream[i]) << "column " << i;
  const QStringList catalogue = {"2001", "Каталог", money("0.00"), money("0.00"), money("10.00"), money("0.00"),
                                 "2",    "Литература", "Обычный", "",            "",              "Не сетевой"};
  for (int i = 0; i < catalogue.size(); ++i) EXPECT_EQ(cell(m, 2, i), catalogue[i]) << "column " << i;
}

TEST_F(OtherPagesTest, PriceListPriceColumnsFollowTheCategories) {
  auto& p = page<PriceListPage>();
  Office& d = *office;
  auto* grid = child<DataGrid>(p, "pdgeGoods");
  const QAbstractItemModel* m = grid->model();
  // Category 2 is made current before the updates, so the check further down can show that a
  // rebuild of the price columns does not move the cursor.
  ASSERT_TRUE(d.catalogue.priceCategoryList().locate("PC_ID", 2));

  // a category numbered between the others takes its place in number order
  execSql(db.path(), {"insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (5, 'Оптовая', 643, 0)",
                      "insert into PRICES (PR_ARTICLE, PR_CATEGORY, PR_PRICE) values (1001, 5, 70.00)"});
  // Updating the category list rebuilds the goods columns, so the new category becomes a fourth
  // price column right after "Розничная".
  click(p, "prsbPCUpdate");
  EXPECT_EQ(titles(m).mid(3, 5), (QStringList{"Закупочная", "Продажная", "Розничная", "Оптовая", "№ серии"}));
  // The added price column gets the same 120 width as the other price columns, which shifts the
  // 70-wide series number column to index 7.
  EXPECT_EQ(grid->columnWidth(6), widened(grid, {70, 450, 100, 120, 120, 120, 120}).at(6));
  EXPECT_EQ(cell(m, 0, 6), money("70.00"));
  // The second article has no price in category 5, so its cell shows zero.
  EXPECT_EQ(cell(m, 1, 6), money("0.00"));
  EXPECT_EQ(cell(m, 0, 7), "1");  // the series number moved on
  EXPECT_EQ(grid->columnWidth(7), 70);
  EXPECT_EQ(d.catalogue.priceCategoryList().field("PC_ID").toInt(), 2);  // still on the category that was current

  // Category 4 sorts between categories 3 and 5, which puts "Дилерская" before "Оптовая" once the
  // columns are rebuilt.
  execSql(db.path(), {"insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (4, 'Дилерская', 643, 0)"});
  // The goods update button rebuilds the price columns as well, not only the rows.
  click(p, "prsbGoodUpdate");
  EXPECT_EQ(titles(m).mid(3, 6), (QStringList{"Закупочная", "Продажная", "Розничная", "Дилерская", "Оптовая", "№ серии"}));
  // The 70.00 price for category 5 has moved one column right to index 7, after the new
  // "Дилерская" column.
  EXPECT_EQ(cell(m, 0, 7), money("70.00"));

  // a category renamed elsewhere shows its new title after an update
  execSql(db.path(), {"update PRICES_CATEGORIES set PC_NAME = 'Базовая' where PC_ID = 1"});
  d.catalogue.priceCategoryRefresh();  // the catalogue announces the change; the page follows on its own
  EXPECT_EQ(titles(m)[3], "Базовая");

  // without categories only the fixed columns are left
  execSql(db.path(), {"delete from PRICES_CATEGORIES"});
  // With the category table empty, the rebuild leaves only the nine fixed columns.
  click(p, "prsbPCUpdate");
  EXPECT_EQ(titles(m), kFixedGoodsTitles);
  EXPECT_EQ(widths(grid), widened(grid, {70, 450, 100, 70, 450, 150, 100, 100, 150}));
  // The series number is now at index 3, right after "Баллы".
  EXPECT_EQ(cell(m, 0, 3), "1");
}

TEST_F(OtherPagesTest, PriceListRowsTakeTheirSeriesColours) {
  auto& p = page<PriceListPage>();
  const QAbstractItemModel* series = child<DataGrid>(p, "pdgeSeries")->model();
  const QAbstractItemModel* goods = child<DataGrid>(p, "pdgeGoods")->model();
  // fg and bg read the colour a cell is drawn with, through the foreground and background roles.
  auto fg = [](const QAbstractItemModel* m, int row, int column) {
    return m->index(row, column).data(Qt::ForegroundRole).value<QColor>();
  };
  auto bg = [](const QAbstractItemModel* m, int row, int column) {
    return m->index(row, column).data(Qt::BackgroundRole).value<QColor>();
  };
  // series 1 keeps 255 (red in the low byte) on white; series 2 has no colours: black on white
  for (const QAbstractItemModel* m : {series, goods}) {
    // plain is the row of a series-2 item: row 1 in the series grid, row 2 in the goods grid.
    const int plain = m == series ? 1 : 2;  // the catalogue is the third article
    // The first, second and last columns are checked, so the colour covers the whole row and not
    // just one cell.
    for (int c : {0, 1, m->columnCount() - 1}) {
      EXPECT_EQ(fg(m, 0, c), QColor(255, 0, 0)) << "column " << c;
      EXPECT_EQ(bg(m, 0, c), QColor(Qt::white)) << "column " << c;
      EXPECT_EQ(fg(m, plain, c), QColor(Qt::black)) << "column " << c;
      EXPECT_EQ(bg(m, plain, c), QColor(Qt::white)) << "column " << c;
    }
  }
  // Column 4 is a price column, so the series colour also reaches the price cells of the second
  // article, which belongs to series 1.
  EXPECT_EQ(fg(goods, 1, 4), QColor(255, 0, 0));  // a price column of the second cream-series article
  // column finds a column by its header title and returns -1 when there is none, because the goods
  // columns move as categories come and go.
  const auto column = [](const QAbstractItemModel* m, const char* title) {
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
  };
  // a series without colours has no swatch
  EXPECT_FALSE(series->index(1, column(series, "Цвет фона")).data(Qt::DecorationRole).isValid());

  // blue-green text on yellow, as the series table keeps them (0x00BBGGRR)
  execSql(db.path(), {"update SERIES set SERIE_FONT_COLOR = 8421376, SERIE_BACKGROUND_COLOR = 65535 where SERIE_ID = 2"});
  click(p, "prsbSerieUpdate");
  // 8421376 is 0x808000, which gives RR 00, GG 80 and BB 80, so the text is QColor(0, 128, 128);
  // 65535 is 0x00FFFF, which gives red and green at FF, so the background is QColor(255, 255, 0).
  EXPECT_EQ(fg(series, 1, 1), QColor(0, 128, 128));
  EXPECT_EQ(bg(series, 1, 1), QColor(255, 255, 0));

  // the colour columns show a swatch of the colour, not its number
  click(p, "prsbGoodUpdate");
  for (const QAbstractItemModel* m : {series, goods}) {
    const int font = column(m, "Цвет шрифта"), back = column(m, "Цвет фона");
    // The ASSERTs stop the test before a missing title's -1 could be used as a column index.
    ASSERT_GE(font, 0);
    ASSERT_GE(back, 0);
    const int row = m == series ? 1 : 2;  // a cream of series 2 is the third article
    EXPECT_EQ(m->index(row, font).data().toString(), "");
    EXPECT_EQ(m->index(row, font).data(Qt::DecorationRole).value<QColor>(), QColor(0, 128, 128));
    EXPECT_EQ(m->index(row, back).data(Qt::DecorationRole).value<QColor>(), QColor(255, 255, 0));
    // Series 1 keeps a white background, so row 0's background swatch is white.
    EXPECT_EQ(m->index(0, back).data(Qt::DecorationRole).value<QColor>(), QColor(Qt::white));
  }
}

// ------------------------------------------------------------------ "Отчеты" and "Настройки"

struct BigButtonCase {
  // name is the object name the button is looked up by.
  const char* name;
  // The caption and hint are written with "\r\n" and passed through withLineBreaks before the
  // comparison.
  const char* caption;
  const char* hint;
  bool enabled;
  // hidden is compared with isHidden, so a button can be enabled and still hidden.
  bool hidden;
};

void expectBigButtons(const QWidget& p, std::initializer_list<BigButtonCase> cases) {
  for (const BigButtonCase& c : cases) {
    // SCOPED_TRACE adds the button name to every failure inside this loop, so a failure names the
    // button it came from.
    SCOPED_TRACE(c.name);
    auto* b = child<QPushButton>(p, c.name);
    EXPECT_EQ(b->text(), withLineBreaks(QString::fromUtf8(c.caption)));
    EXPECT_EQ(b->toolTip(), withLineBreaks(QString::fromUtf8(c.hint)));
    EXPECT_EQ(b->isEnabled(), c.enabled);
    EXPECT_EQ(b->isHidden(), c.hidden);
  }
}

TEST_F(OtherPagesTest, ReportsPageButtonsWaitForTheirReports) {
  auto& p = page<ReportsPage>();
  expectBigButtons(
      p, {
             {"rrsbRepOrders", "Отчет по\r\nзаказам", "Сформировать отчет по заказам", true, false},
             {"rrsbRepStores", "Списание продукции",
              "Сформировать суммарный отчет о\r\nсписанной продукции за текущий\r\nпериод (группировка по складам)",
              true, false},
             {"rrsbPrintCustCard", "Карточка потребителя", "Напечатать карточку потребителя", true, false},
             {"rrsbRepGoods", "Отчет по продукции", "Сформировать отчет по закупленной продукции", true, false},
             {"rrsbRepMonth", "Ежемесячный отчет", "Сформировать ежемесячный отчет\r\nдля отправки на сервер компании",
              true, false},
             {"rrsbImportRepMonth", "Импортировать отчет", "Импортировать отчет другого склада", true, false},
             {"rrsbRepAllRevise", "Общая сверка", "Финансовая сверка с несколькими складами", true, false},
             {"rrsbBirthdays", "Отчет о датах рождения", "Сформировать отчет о датах\r\nрождения дистрибьюторов", true,
              false},
             {"rrsbSalesAnalysis", "Анализ товарооборота",
              "Сформировать отчет о товарообороте\r\nскладов/дистрибьюторских структур", true, true},
             {"rrsbRepConsolReserves", "Сводные остатки", "Сформировать отчет о сводных\r\nостатках продукции всех складов",
              true, false},
         });
  // Exactly ten push buttons on the page means none exist beyond the ten listed above.
  EXPECT_EQ(p.findChildren<QPushButton*>().size(), 10);
  click(p, "rrsbRepConsolReserves");
  click(p, "rrsbRepGoods");
  // The stock report dialogs are recorded by title in the order they are opened, so the two clicks
  // give two titles in click order.
  EXPECT_EQ(stockReportDialogs.opened, (std::vector<QString>{"Сводные остатки складов", "Отчет по закупкам продукции"}));
  // the write-off asks for its period first, offering the current one; cancelled, nothing is printed
  click(p, "rrsbRepStores");
  // The period dialog is offered the office's current period and nothing else.
  EXPECT_EQ(seam.periodsPreselected, std::vector<int>{office->core.curPeriod});
  EXPECT_TRUE(documents.rendered.empty());
}

TEST_F(OtherPagesTest, SettingsPageButtonsReachTheirOperations) {
  auto& p = page<SettingsPage>();
  expectBigButtons(p, {
                          {"srsbChangeMainSettings", "Основные настройки", "Изменить основные настройки программы", true,
                           false},
                          {"srsbChangeSettings", "Дополнительные настройки", "", true, false},
                          {"srsbRecalcSalePrice", "Обновить\r\nцену", "Перерасчитать цену продажи продукции", true, true},
                          {"srsbMarkNewCust", "Отметить \"новичков\"",
                           "Изменить статус дистрибьюторов\r\nсо значения  \"Новый\" на значение\r\n\"Дистрибьютор\" по "
                           "списку.",
                           true, false},
                          {"srsbRecalcReserves", "Перерасчитать\r\nостатки",
                           "Перерасчитать остатки продукции\r\nна всех складах", true, false},
                          {"srsbPeriodAddYear", "Добавить год\r\nв \"Периоды\"", "Добавить год в таблицу \"Периоды\"",
                           true, false},
                          {"btnCheckStock", "Проверить остатки", "Проверить остатки", true, false},
                      });

  click(p, "srsbChangeMainSettings");
  // The main settings button opens the main settings with mode 1 and does not open the additional
  // settings.
  EXPECT_EQ(seam.mainSettingsModes, (std::vector<int>{1}));
  EXPECT_TRUE(seam.settingsModes.empty());
  click(p, "srsbChangeSettings");
  EXPECT_EQ(seam.settingsModes, (std::vector<int>{1}));
  // The additional settings button does not open the main settings a second time.
  EXPECT_EQ(seam.mainSettingsModes.size(), 1u);

  Office& d = *office;
  const int last = d.core.getLastPeriod();
  seam.messages.clear();
  // The queued answer mrYes confirms the question that adding a year asks first.
  seam.answers = {mrYes};
  click(p, "srsbPeriodAddYear");
  // Two messages are expected, the question and then the success report; on failure all message
  // texts are printed joined by " | ".
  ASSERT_EQ(seam.messages.size(), 2u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_EQ(seam.messages[1].text, "Один год успешно добавлен в таблицу \"Периоды\"!");
  int expected = last;
  // The expected last period is found by stepping twelve times with periods::nextCode from the
  // last period before the click.
  for (int i = 0; i < 12; ++i) expected = periods::nextCode(expected);
  EXPECT_EQ(d.core.getLastPeriod(), expected);

  // the recalculation of balances asks first
  seam.messages.clear();
  // Answering mrNo declines the recalculation, so only the question is shown.
  seam.answers = {mrNo};
  click(p, "srsbRecalcReserves");
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Перерасчитать остатки продукции на всех складах?");

  // the stock check lists what the sample's orders took from the main store without balances
  seam.messages.clear();
  click(p, "btnCheckStock");
  // The stock check reports through the log and not through a message box.
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  ASSERT_EQ(seam.logs.size(), 1u);
  // The main store holds a balance of 0 for articles 1001 and 1002, while the orders account for
  // -6 and -3, so both are listed and the count in the heading is 2.
  EXPECT_EQ(seam.logs[0], (QStringList{"Остатки не сходятся с историей заказов (2):",
                                       "Склад 0000001, артикул 1001: остаток 0, по заказам -6",
                                       "Склад 0000001, артикул 1002: остаток 0, по заказам -3"}));
}

}  // namespace
