// The "Покупатели" page on the sample office: its toolbars, the current store's and
// distributor's details, the stores grid that replaces the details, and how the fields stretch.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/pages/CustomersPage.h"
#include "ui/DataGrid.h"
#include "ui/NumberEdit.h"
#include "support/PageTestUtil.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Page fixture for the customers page.
class CustomersPageTest : public PageTest {
 protected:
  // The field is looked up as a multi-line edit first; any other name goes to the edit() helper,
  // which is never asked for a memo field.
  QString text(const char* field) const {
    if (auto* memo = page_->findChild<QPlainTextEdit*>(QLatin1String(field))) return memo->toPlainText();
    return edit(*page_, field)->text();
  }
};

// Each entry gives a tool button's object name and its tooltip; the third value is true for every
// entry.
const ButtonCase kButtons[] = {
    {"crsbStoreUpdate", "Обновить список складов", true},
    {"crsbStoreNew", "Добавить новый склад", true},
    {"crsbStoreEdit", "Редактировать информацию о текущем складе", true},
    {"crsbStoreDelete", "Удалить текущий склад", true},
    {"crsbStoreEditID_IS", "Редактировать номер/доверенность текущего склада", true},
    {"crsbStoreFirst", "Перейти к первому складу", true},
    {"crsbStorePrior", "Перейти к предыдущему складу", true},
    {"crsbStoreNext", "Перейти к следующему складу", true},
    {"crsbStoreLast", "Перейти к последнему складу", true},
    {"crsbStoreFind", "Найти склад по номеру", true},
    {"crsbStoreRichFind", "Расширенный поиск склада", true},
    {"crsbStoreShowAll", "Показать один склад или все склады списком", true},
    {"crsbStoreReserves", "Остатки продукции текущего склада", true},
    {"crsbStoreRevise", "Финансовая сверка склада", true},
    {"crsbDistrUpdate", "Обновить список дистрибьюторов", true},
    {"crsbDistrNew", "Добавить нового дистрибьютора", true},
    {"crsbDistrEdit", "Редактировать информацию о текущем дистрибьюторе", true},
    {"crsbDistrDelete", "Удалить текущего дистрибьютора", true},
    {"crsbDistrEditID_IS", "Редактировать номер/спонсора текущего дистрибьютора", true},
    {"crsbDistrFirst", "Перейти к первому дистрибьютору", true},
    {"crsbDistrPrior", "Перейти к предыдущему дистрибьютору", true},
    {"crsbDistrNext", "Перейти к следующему дистрибьютору", true},
    {"crsbDistrLast", "Перейти к последнему дистрибьютору", true},
    {"crsbDistrFind", "Найти дистрибьютора по номеру", true},
    {"crsbDistrRichFind", "Расширенный поиск дистрибьютора", true},
    {"crsbDistrGoToSponsor", "Перейти к спонсору текущего дистрибьютора", true},
    {"crsbDistrInfo", "Информация о текущем дистрибьюторе (включая \"дерево\")", true},
};

TEST_F(CustomersPageTest, CustomersPageToolbarsCarryTheirHintsAndRegistrations) {
  CustomersPage& p = page<CustomersPage>();
  expectButtons(p, kButtons);
  // The show-all button is a toggle, unlike the other buttons.
  EXPECT_TRUE(child<QToolButton>(p, "crsbStoreShowAll")->isCheckable());

  auto* store = child<NumberEdit>(p, "cedStoreID");
  auto* distr = child<NumberEdit>(p, "cedDistrID");
  // The two number fields carry tags 1 and 2 and are registered with the services in that order:
  // store first, then distributor.
  EXPECT_EQ(store->tag(), 1);
  EXPECT_EQ(store->toolTip(), "Номер склада для поиска");
  EXPECT_EQ(distr->tag(), 2);
  EXPECT_EQ(distr->toolTip(), "Номер дистрибьютора для поиска");
  EXPECT_EQ(services->numberFields, (QVector<NumberEdit*>{store, distr}));

  // Exactly one store navigator and one distributor navigator are registered, and this page adds
  // no customer navigator.
  ASSERT_EQ(services->storeNavs.size(), 1);
  expectNav(services->storeNavs[0], p, "crsbStore");
  ASSERT_EQ(services->distrNavs.size(), 1);
  expectNav(services->distrNavs[0], p, "crsbDistr");
  EXPECT_TRUE(services->custNavs.isEmpty());

  EXPECT_EQ(captionTexts(p), (QStringList{"Склады", "Дистрибьюторы"}));
}

TEST_F(CustomersPageTest, CustomersPageDetailsShowTheCurrentStoreAndDistributor) {
  CustomersPage& p = page<CustomersPage>();
  // every detail field with the caption above it
  const QVector<QPair<const char*, const char*>> labels = {
      {"STORE_ID", "Номер:"},
      {"STORE_IS", "Доверенность:"},
      {"STORE_NAME", "Название:"},
      {"STORE_RESP_NAME", "Ответственный:"},
      {"STORE_ADDRESS", "Адрес:"},
      {"STORE_TELEPHONES", "Телефон(ы):"},
      {"STORE_EMAILS", "Адрес(а) электронной почты:"},
      {"STORE_TYPE_CP", "Тип коррекции цены:"},
      {"STORE_AMOUNT_CP", "Величина:"},
      {"STORE_REG_DATE", "Дата открытия:"},
      {"STORE_REMARK", "Примечание:"},
      {"DISTR_ID", "Номер:"},
      {"DISTR_IS", "Спонсор:"},
      {"DISTR_NAME", "Фамилия Имя Отчество:"},
      {"DISTR_BIRTHDAY", "Дата рождения:"},
      {"DISTR_SEX", "Пол:"},
      {"DISTR_PASSPORT_SN", "Паспорт:"},
      {"DISTR_PASSPORT_ISSUE", "Кем выдан:"},
      {"DISTR_PASSPORT_DATE", "Когда выдан:"},
      {"DISTR_COUNTRY", "Страна:"},
      {"DISTR_POSTCODE", "Индекс:"},
      {"DISTR_PROVINCE", "Субъект федерации (СФ):"},
      {"DISTR_REGION", "Район СФ:"},
      {"DISTR_CITY", "Город:"},
      {"DISTR_ADDRESS", "Адрес:"},
      {"DISTR_TELEPHONES", "Телефон(ы):"},
      {"DISTR_EMAILS", "Адрес(а) электронной почты:"},
      {"DISTR_REG_DATE", "Регистрация:"},
      {"DISTR_STORE_ID", "Доверенность:"},
  };
  // Maps each widget that has a label buddy to that label's text; a field without a label then
  // reads as an empty caption and fails its check.
  QHash<QWidget*, QString> captionOf;
  for (const QLabel* l : p.findChildren<QLabel*>())
    if (l->buddy()) captionOf[l->buddy()] = l->text();
  for (const auto& [field, caption] : labels) {
    SCOPED_TRACE(field);
    QWidget* w = child<QWidget>(p, field);
    EXPECT_EQ(captionOf.value(w), QString::fromUtf8(caption));
    // Line edits are checked directly; any other field must be a plain text edit of the same name,
    // which is looked up again.
    const bool readOnly = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->isReadOnly()
                                                      : child<QPlainTextEdit>(p, field)->isReadOnly();
    EXPECT_TRUE(readOnly);
  }
  EXPECT_NE(p.findChild<QPlainTextEdit*>("STORE_REMARK"), nullptr);

  EXPECT_EQ(text("STORE_ID"), sample::kMainStore);
  EXPECT_EQ(text("STORE_IS"), sample::kMainStore);
  EXPECT_EQ(text("STORE_NAME"), "Главный склад");
  EXPECT_EQ(text("STORE_RESP_NAME"), "Иванова Мария Петровна");
  EXPECT_EQ(text("STORE_ADDRESS"), "ул. Ленина, 1");
  EXPECT_EQ(text("STORE_TYPE_CP"), "Отсутствует");
  // The correction amount is shown with two decimals and the current locale's decimal point.
  EXPECT_EQ(text("STORE_AMOUNT_CP"), QStringLiteral("0") + QLocale().decimalPoint() + "00");
  EXPECT_EQ(text("STORE_REG_DATE"), "15.01.2020");
  EXPECT_EQ(text("STORE_REMARK"), "");

  EXPECT_EQ(text("DISTR_ID"), sample::kIvanova);
  // The first distributor has no sponsor, so the sponsor field is empty.
  EXPECT_EQ(text("DISTR_IS"), "");
  EXPECT_EQ(text("DISTR_NAME"), "Иванова Мария Петровна");
  EXPECT_EQ(text("DISTR_BIRTHDAY"), "08.03.1980");
  EXPECT_EQ(text("DISTR_SEX"), "Женщина");
  EXPECT_EQ(text("DISTR_PASSPORT_DATE"), "");
  EXPECT_EQ(text("DISTR_COUNTRY"), "Российская Федерация");
  EXPECT_EQ(text("DISTR_CITY"), "Казань");
  EXPECT_EQ(text("DISTR_REG_DATE"), "01.05.2019");
  EXPECT_EQ(text("DISTR_STORE_ID"), sample::kMainStore);

  // moving the number lists brings the next store and distributor into the fields
  Office& d = *office;
  // storeNext and distrNext return the new current number, and the detail fields follow at once.
  // The second distributor has no birthday, so that field becomes empty.
  EXPECT_EQ(d.participants.storeNext(), sample::kLeninStore);
  EXPECT_EQ(text("STORE_ID"), sample::kLeninStore);
  EXPECT_EQ(text("STORE_NAME"), "Склад на Ленина");
  EXPECT_EQ(d.participants.distrNext(), sample::kPetrov);
  EXPECT_EQ(text("DISTR_NAME"), "Петров Петр Петрович");
  EXPECT_EQ(text("DISTR_IS"), sample::kIvanova);
  EXPECT_EQ(text("DISTR_SEX"), "Мужчина");
  EXPECT_EQ(text("DISTR_BIRTHDAY"), "");
  EXPECT_EQ(text("DISTR_STORE_ID"), sample::kLeninStore);
}

TEST_F(CustomersPageTest, CustomersPageStoresGridColumnsAndTexts) {
  CustomersPage& p = page<CustomersPage>();
  DataGrid* grid = child<DataGrid>(p, "cdgeStores");
  // The stores grid starts hidden, because the page opens showing one store's details.
  EXPECT_TRUE(grid->isHidden());
  struct Col {
    const char* title;
    int width;
  };
  // Column titles and their base widths, in model order.
  const Col cols[] = {{"Номер", 70},
                      {"Доверенность", 100},
                      {"Название", 400},
                      {"Номер >", 70},
                      {"Ответственный", 350},
                      {"Адрес", 400},
                      {"Телефон(ы)", 400},
                      {"Адрес(а) электронной почты", 400},
                      {"Категория цен при закупке", 200},
                      {"Категория цен при продаже", 200},
                      {"Тип коррекции цены", 150},
                      {"Величина", 120},
                      {"Дата открытия", 120},
                      {"Примечание", 500},
                      {"Статус", 200},
                      {"КО", 50}};
  QAbstractItemModel* m = grid->model();
  ASSERT_EQ(m->columnCount(), int(std::size(cols)));
  for (int i = 0; i < m->columnCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(cols[i].title));
    // Only column 7, the e-mail addresses, is hidden.
    EXPECT_EQ(grid->isColumnHidden(i), i == 7);  // the e-mail addresses
    // The expected width comes from widened() over a list of i zeros followed by this column's
    // base width; only its entry at index i is compared.
    if (i != 7) EXPECT_EQ(grid->columnWidth(i), widened(grid, QVector<int>(i, 0) << cols[i].width).at(i));
  }

  click(p, "crsbStoreShowAll");
  ASSERT_EQ(m->rowCount(), 3);
  // The main store's full row, with the same locale-dependent amount text as the detail field.
  const QStringList main = {sample::kMainStore, sample::kMainStore, "Главный склад", sample::kIvanova,
                            "Иванова Мария Петровна", "ул. Ленина, 1", "", "", "Закупочная", "Продажная",
                            "Отсутствует", QStringLiteral("0") + QLocale().decimalPoint() + "00", "15.01.2020", "",
                            "Склад", "SJ9878"};
  for (int i = 0; i < main.size(); ++i) EXPECT_EQ(cell(m, 0, i), main[i]) << "column " << i;
  // The third store is the supplier, whose status text appears in column 14.
  EXPECT_EQ(cell(m, 2, 2), "Поставщик продукции");
  EXPECT_EQ(cell(m, 2, 14), "Поставщик (цена поставки)");
}

TEST_F(CustomersPageTest, CustomersPageShowAllTogglesBetweenDetailsAndGrid) {
  CustomersPage& p = page<CustomersPage>();
  p.resize(768, 520);
  // The page must be shown before the visibility checks mean anything.
  showActive(p);
  Office& d = *office;
  auto* toggle = child<QToolButton>(p, "crsbStoreShowAll");
  DataGrid* grid = child<DataGrid>(p, "cdgeStores");
  QWidget* details = child<QWidget>(p, "cpnlStoreDetails");
  QWidget* separator = child<QWidget>(p, "cbvlSeparator");
  // Before the toggle the page is in one-store mode, and storeNext has made the second store
  // current.
  ASSERT_TRUE(d.participants.oneStoreMode());
  ASSERT_EQ(d.participants.storeNext(), sample::kLeninStore);
  EXPECT_TRUE(details->isVisible());
  EXPECT_FALSE(grid->isVisible());
  EXPECT_TRUE(separator->isVisible());

  toggle->click();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_FALSE(d.participants.oneStoreMode());
  EXPECT_TRUE(grid->isVisible());
  EXPECT_FALSE(details->isVisible());
  EXPECT_FALSE(separator->isVisible());
  EXPECT_EQ(grid->model()->rowCount(), 3);
  // Events are processed so the grid can settle its current row before it is checked.
  QApplication::processEvents();
  EXPECT_EQ(grid->currentRow(), 1);  // the store that was current
  // the grid fills the space the details left
  EXPECT_GE(grid->height(), details->sizeHint().height());

  // choosing a row in the grid makes that store current
  grid->setCurrentIndex(grid->model()->index(2, 0));
  // Choosing the grid's third row makes the supplier the current store.
  EXPECT_EQ(d.participants.currentStoreId(), sample::kSupplier);

  toggle->click();
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_TRUE(d.participants.oneStoreMode());
  EXPECT_TRUE(details->isVisible());
  EXPECT_FALSE(grid->isVisible());
  EXPECT_TRUE(separator->isVisible());
  // Back in one-store mode the store list holds one record, the store chosen in the grid, and its
  // name shows in the details.
  EXPECT_EQ(d.participants.storeList().recordCount(), 1);
  EXPECT_EQ(text("STORE_NAME"), "Поставщик продукции");
}

TEST_F(CustomersPageTest, CustomersPageRefreshAndFindButtons) {
  CustomersPage& p = page<CustomersPage>();
  Office& d = *office;
  ASSERT_EQ(d.participants.storeNumberList().recordCount(), 3);
  // A store is added behind the page's back, so only the refresh can bring it into the number
  // list.
  addStore("0000005", "Склад на Мира");
  click(p, "crsbStoreUpdate");
  EXPECT_EQ(services->storesChangedCalls, 1);
  EXPECT_EQ(d.participants.storeNumberList().recordCount(), 4);  // the list was re-opened
  // After the refresh, the store that was current stays current.
  EXPECT_EQ(text("STORE_NAME"), "Главный склад");  // at the store that was current
  // Refreshing stores does not touch the distributor navigators.
  EXPECT_EQ(services->distrNavUpdates, 0);

  // The city is changed directly in the database; the distributor refresh must re-read it.
  execSql(db.path(), {"update DISTRIBUTORS set DISTR_CITY = 'Самара' where DISTR_ID = '0000100'"});
  click(p, "crsbDistrUpdate");
  EXPECT_EQ(services->distrNavUpdates, 1);
  EXPECT_EQ(text("DISTR_CITY"), "Самара");
  // Refreshing distributors leaves the store-change count at one.
  EXPECT_EQ(services->storesChangedCalls, 1);

  // the stock of the current store
  click(p, "crsbStoreReserves");
  // The stock button opens one stock report dialog whose title names the current store.
  EXPECT_EQ(stockReportDialogs.opened, (std::vector<QString>{"Остатки склада \"(0000001) Главный склад\""}));

  // a find button asks for the same search as Enter in its number field
  expectFindButtons(p, {{"crsbStoreFind", "cedStoreID", 1, "2"}, {"crsbDistrFind", "cedDistrID", 2, "101"}});
}

TEST_F(CustomersPageTest, CustomersPageFieldsStretchWithTheWindow) {
  CustomersPage& p = page<CustomersPage>();
  // The page is shown at 768 pixels and then widened by exactly 200, so each field's growth is
  // measured against those 200 pixels.
  p.resize(768, 520);
  showActive(p);
  const char* names[] = {"STORE_NAME",     "STORE_ADDRESS",  "STORE_REMARK",        "DISTR_NAME",
                         "DISTR_PASSPORT_ISSUE", "DISTR_PROVINCE", "DISTR_PASSPORT_DATE", "DISTR_REGION",
                         "DISTR_CITY",     "DISTR_ADDRESS",  "DISTR_TELEPHONES",    "DISTR_EMAILS",
                         "STORE_ID",       "DISTR_ID"};
  QHash<QString, QRect> before;
  for (const char* n : names) before[n] = child<QWidget>(p, n)->geometry();
  p.resize(968, 520);
  QApplication::processEvents();
  // Growth of a field's width since the first layout, in pixels.
  auto grow = [&](const char* n) { return child<QWidget>(p, n)->width() - before[n].width(); };

  // these take every added pixel
  for (const char* n : {"STORE_NAME", "STORE_ADDRESS", "STORE_REMARK", "DISTR_NAME", "DISTR_PASSPORT_ISSUE",
                        "DISTR_PROVINCE"})
    EXPECT_EQ(grow(n), 200) << n;
  // the passport date keeps its width and moves with the right edge
  EXPECT_EQ(grow("DISTR_PASSPORT_DATE"), 0);
  // The passport date keeps its width, so its left edge moves by the full 200 pixels.
  EXPECT_EQ(child<QWidget>(p, "DISTR_PASSPORT_DATE")->x() - before["DISTR_PASSPORT_DATE"].x(), 200);
  // district, city and telephones take their shares of the window, the rest goes to their neighbours
  EXPECT_NEAR(grow("DISTR_REGION"), 200 * 0.2576923, 1.5);
  // 200 × 0.2166667 ≈ 43.3 pixels; the 1.5 tolerance allows for integer layout rounding.
  EXPECT_NEAR(grow("DISTR_CITY"), 200 * 0.2166667, 1.5);
  // The address takes whatever district and city leave: about 200 − 51.5 − 43.3 ≈ 105 pixels.
  EXPECT_EQ(grow("DISTR_REGION") + grow("DISTR_CITY") + grow("DISTR_ADDRESS"), 200);
  EXPECT_NEAR(grow("DISTR_TELEPHONES"), 200 * 0.2166667, 1.5);
  // The e-mail field takes what the telephones leave.
  EXPECT_EQ(grow("DISTR_TELEPHONES") + grow("DISTR_EMAILS"), 200);
  // The two number fields keep their widths.
  EXPECT_EQ(grow("STORE_ID"), 0);
  EXPECT_EQ(grow("DISTR_ID"), 0);
}

}  // namespace
