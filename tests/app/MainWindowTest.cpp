// The main window over a small office: pages, number fields and their searches, selectors,
// navigation and the actions of a page change.
#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QMenuBar>
#include <QSet>

#include <QSignalSpy>

#include <QFile>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QKeySequence>

#include "app/MainWindow.h"
#include "app/WidgetSeam.h"
#include "participants/RichFind.h"
#include "ui/NumberEdit.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class MainWindowTest : public ::testing::Test, public OfficeFixture {
 protected:
  std::unique_ptr<MainWindow> openWindow() {
    fillSampleOffice(db.path());
    writeSettingsIni();
    Office& d = makeOffice();
    auto w = std::make_unique<MainWindow>(d);
    EXPECT_TRUE(w->isSetUp()) << seam.texts().join(" | ").toStdString();
    return w;
  }
  template <class T>
  T* find(const MainWindow& w, const char* name) {
    return child<T>(w, name);
  }
  void typeAndEnter(NumberEdit* f, const QString& text) {
    f->clear();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Return);
  }
};

TEST_F(MainWindowTest, TheWindowComesBackWithItsSizeAndPlace) {
  QSize firstSize;
  {
    auto w = openWindow();
    firstSize = w->size();
    EXPECT_EQ(w->minimumSize(), firstSize);  // the first run opens on the design size
    w->show();
    w->resize(firstSize + QSize(200, 120));
    w->close();
  }
  auto again = std::make_unique<MainWindow>(makeOffice());
  again->show();
  EXPECT_EQ(again->size(), firstSize + QSize(200, 120));
  EXPECT_EQ(again->minimumSize(), firstSize);
  EXPECT_TRUE(QFile::exists(dataDir.filePath("Layout.ini")));
}

// Enlarging the window: on every page the grids take the extra height, the name fields take
// extra width, and the rows of fields above the grids keep their spacing.
TEST_F(MainWindowTest, EnlargingTheWindowStretchesFieldsAndGridsOnEveryPage) {
  auto w = openWindow();
  w->show();
  QApplication::processEvents();
  for (int page = 0; page < w->pcMain()->count(); ++page) {
    if (!w->pcMain()->isTabVisible(page)) continue;
    w->resize(w->minimumSize());
    w->pcMain()->setCurrentIndex(page);
    QApplication::processEvents();
    QWidget* shown = w->pcMain()->currentWidget();
    const auto grids = shown->findChildren<QTableView*>();
    const auto fields = shown->findChildren<QLineEdit*>();
    QMap<QObject*, QRect> before;
    for (QWidget* g : grids) before.insert(g, g->geometry());
    for (QWidget* f : fields) before.insert(f, QRect(f->mapTo(shown, QPoint()), f->size()));
    w->resize(w->minimumSize() + QSize(400, 300));
    QApplication::processEvents();
    const QString tab = w->pcMain()->tabText(page);
    int tallerGrids = 0, widerFields = 0;
    for (QWidget* g : grids) {
      if (!g->isVisible()) continue;
      tallerGrids += g->height() > before[g].height();
    }
    for (QLineEdit* f : fields) {
      if (!f->isVisible()) continue;
      const QRect now(f->mapTo(shown, QPoint()), f->size());
      widerFields += now.width() > before[f].width();
      // a field keeps its height and never moves down while the grids below it grow
      EXPECT_EQ(now.height(), before[f].height()) << tab.toStdString() << " " << f->objectName().toStdString();
      if (!grids.isEmpty() && now.top() < grids.first()->mapTo(shown, QPoint()).y())
        EXPECT_EQ(now.top(), before[f].top()) << tab.toStdString() << " " << f->objectName().toStdString();
    }
    const bool hasVisibleGrid = std::any_of(grids.begin(), grids.end(), [](QWidget* g) { return g->isVisible(); });
    if (hasVisibleGrid) EXPECT_GT(tallerGrids, 0) << tab.toStdString();
    const bool hasVisibleField = std::any_of(fields.begin(), fields.end(), [](QWidget* f) { return f->isVisible(); });
    if (hasVisibleField) EXPECT_GT(widerFields, 0) << tab.toStdString();
  }
}

TEST_F(MainWindowTest, ConnectedShowsThePagesWithPayupsHidden) {
  auto w = openWindow();
  EXPECT_EQ(w->windowTitle(), "Tovarix (версия 2.1)");
  EXPECT_FALSE(w->pcMain()->isHidden());
  EXPECT_TRUE(w->miChangeSettings()->isEnabled());
  ASSERT_EQ(w->pcMain()->count(), 8);
  const QStringList captions = {"Покупатели", "Заказы", "Финансы", "Выплаты", "Бонусы", "Прайс-лист", "Отчеты", "Настройки"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w->pcMain()->tabText(i), captions[i]);
  EXPECT_FALSE(w->pcMain()->isTabVisible(3));
  EXPECT_FALSE(w->pcMain()->isTabEnabled(3));
  EXPECT_EQ(office->core.curPage, 10);
  const int codes[] = {10, 20, 30, 40, 50, 60, 70, 80};
  for (int i : {1, 2, 4, 5, 6, 7, 0}) {
    w->pcMain()->setCurrentIndex(i);
    EXPECT_EQ(office->core.curPage, codes[i]);
  }
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(w->minimumSize(), w->size());
  // every number field got the configured length
  for (const char* name : {"cedStoreID", "cedDistrID", "oedCustID", "oedSenderID", "fedStoreID", "fedGranteeID",
                           "uedCustID", "bedCustID"})
    EXPECT_EQ(find<NumberEdit>(*w, name)->maxLength(), 7) << name;
}

// Every menu and every entry has its own Alt key; the captions read as they always have.
TEST_F(MainWindowTest, MenusHaveAltKeys) {
  writeSettingsIniText("DataBaseName=" + dataDir.path().toUtf8() + "/missing.fdb\r\nDBLogin=SYSDBA\r\nDBPassword=x\r\n");
  Office& d = makeOffice();
  MainWindow w(d);
  const auto check = [](const QList<QAction*>& actions, const QStringList& captions) {
    QStringList keys, shown;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      const QKeySequence key = QKeySequence::mnemonic(a->text());
      EXPECT_FALSE(key.isEmpty()) << a->text().toStdString();
      keys << key.toString();
      shown << QString(a->text()).remove(QLatin1Char('&'));
    }
    EXPECT_EQ(shown, captions);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(' ').toStdString();
  };
  const QList<QAction*> top = w.menuBar()->actions();
  check(top, {"Настройки", "Справка", "Выход"});
  check(top[0]->menu()->actions(), {"Изменить основные настройки", "Изменить дополнительные настройки"});
  check(top[1]->menu()->actions(), {"О программе..."});
}

TEST_F(MainWindowTest, FailedConnectLeavesMenuAndStatusBarOnly) {
  writeSettingsIniText("DataBaseName=" + dataDir.path().toUtf8() + "/missing.fdb\r\nDBLogin=SYSDBA\r\nDBPassword=x\r\n");
  Office& d = makeOffice();
  MainWindow w(d);
  EXPECT_FALSE(w.isSetUp());
  EXPECT_TRUE(w.pcMain()->isHidden());
  EXPECT_FALSE(w.miChangeSettings()->isEnabled());
  EXPECT_TRUE(w.miChangeMainSettings()->isEnabled());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Ошибка связи с базой данных!\r")) << seam.messages[0].text.toStdString();
}

TEST_F(MainWindowTest, NumberFieldsTakeDigitsAndSearchNormalisedNumbers) {
  auto w = openWindow();
  auto* store = find<NumberEdit>(*w, "cedStoreID");
  QTest::keyClicks(store, "4x2");
  EXPECT_EQ(store->text(), "42");
  QTest::keyClick(store, Qt::Key_Return);
  EXPECT_EQ(store->text(), "0000042");
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Поиск склада по номеру");
  EXPECT_EQ(seam.messages[0].text, "Склад не найден!");

  typeAndEnter(store, "2");
  EXPECT_EQ(office->participants.currentStoreId(), sample::kLeninStore);
  EXPECT_EQ(seam.messages.size(), 1u);
  store->clear();
  QTest::keyClick(store, Qt::Key_Return);  // empty: nothing happens
  EXPECT_EQ(seam.messages.size(), 1u);

  typeAndEnter(find<NumberEdit>(*w, "cedDistrID"), "101");
  EXPECT_EQ(office->participants.currentDistrId(), sample::kPetrov);
  typeAndEnter(find<NumberEdit>(*w, "oedCustID"), "999");
  EXPECT_EQ(seam.messages.back().caption, "Поиск покупателя по номеру");
  EXPECT_EQ(seam.messages.back().text, "Покупатель не найден!");
  // the find button does what Enter does
  auto* cust = find<NumberEdit>(*w, "bedCustID");
  cust->setText("100");
  find<QAbstractButton>(*w, "brsbCustFind")->click();
  EXPECT_EQ(office->participants.currentCustId(), sample::kIvanova);
}

TEST_F(MainWindowTest, SupplierAndGranteeSearchesSelectInTheirSelectors) {
  auto w = openWindow();
  auto* sender = find<QComboBox>(*w, "ocbxSenderName");
  ASSERT_EQ(sender->count(), 3);
  EXPECT_EQ(sender->itemText(1), "(0000002) Склад на Ленина");
  EXPECT_EQ(sender->currentIndex(), 0);  // the main store is the current supplier
  EXPECT_EQ(w->storeNumbers(), QStringList({"0000001", "0000002", "0000009"}));

  typeAndEnter(find<NumberEdit>(*w, "oedSenderID"), "55");
  EXPECT_EQ(seam.messages.back().text, "Поставщик не найден!");
  EXPECT_EQ(office->core.curSupplier, sample::kMainStore);
  typeAndEnter(find<NumberEdit>(*w, "oedSenderID"), "9");
  EXPECT_EQ(office->core.curSupplier, sample::kSupplier);
  EXPECT_EQ(sender->currentIndex(), 2);

  typeAndEnter(find<NumberEdit>(*w, "fedGranteeID"), "2");
  EXPECT_EQ(office->core.curGrantee, sample::kLeninStore);
  EXPECT_EQ(find<QComboBox>(*w, "fedGranteeName")->currentIndex(), 1);
  typeAndEnter(find<NumberEdit>(*w, "fedGranteeID"), "3");
  EXPECT_EQ(seam.messages.back().caption, "Поиск получателя по номеру");
  EXPECT_EQ(office->core.curGrantee, sample::kLeninStore);
}

TEST_F(MainWindowTest, ExtendedSearchButtonsOpenTheSearchOfTheirKind) {
  auto w = openWindow();
  // (the hidden Payups page's button is the Orders page's twin)
  using Kind = RichFind::Kind;
  struct Case {
    const char* button;
    int mode;
    Kind kind;
    QString chosen;
    std::function<QString()> current;
  };
  const Case cases[] = {
      {"crsbStoreRichFind", 0, Kind::Stores, sample::kSupplier, [&] { return office->participants.currentStoreId(); }},
      {"frsbStoreRichFind", 0, Kind::Stores, sample::kLeninStore, [&] { return office->participants.currentStoreId(); }},
      {"crsbDistrRichFind", 1, Kind::Distrs, sample::kPetrov, [&] { return office->participants.currentDistrId(); }},
      {"orsbCustRichFind", 2, Kind::Distrs, sample::kIvanova, [&] { return office->participants.currentCustId(); }},
      {"brsbCustRichFind", 2, Kind::Stores, sample::kSupplier, [&] { return office->participants.currentCustId(); }},
  };
  for (const Case& c : cases) {
    int mode = -1;
    participantDialogs.richFinds.push_back([&](RichFind& f) {
      mode = f.mode();
      if (f.kind() != c.kind) f.showKind(c.kind);
      f.findById(c.chosen);
      f.choose();
      return true;
    });
    find<QAbstractButton>(*w, c.button)->click();
    EXPECT_EQ(mode, c.mode) << c.button;
    EXPECT_EQ(c.current(), c.chosen) << c.button;
  }
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

TEST_F(MainWindowTest, NavigationButtonsFollowTheirLists) {
  auto w = openWindow();
  auto* first = find<QAbstractButton>(*w, "crsbStoreFirst");
  auto* prior = find<QAbstractButton>(*w, "crsbStorePrior");
  auto* next = find<QAbstractButton>(*w, "crsbStoreNext");
  auto* last = find<QAbstractButton>(*w, "crsbStoreLast");
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(prior->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  next->click();
  EXPECT_EQ(office->participants.currentStoreId(), sample::kLeninStore);
  EXPECT_TRUE(first->isEnabled());
  // the finances page mirrors the store buttons
  EXPECT_TRUE(find<QAbstractButton>(*w, "frsbStoreFirst")->isEnabled());
  last->click();
  EXPECT_FALSE(next->isEnabled());
  EXPECT_FALSE(last->isEnabled());
  EXPECT_FALSE(find<QAbstractButton>(*w, "frsbStoreLast")->isEnabled());

  // customers on three pages
  find<QAbstractButton>(*w, "orsbCustLast")->click();
  EXPECT_EQ(office->participants.currentCustId(), sample::kPetrov);
  EXPECT_FALSE(find<QAbstractButton>(*w, "brsbCustNext")->isEnabled());
  EXPECT_TRUE(find<QAbstractButton>(*w, "brsbCustFirst")->isEnabled());
  // the hidden payups page is mirrored too (its page itself is disabled)
  auto* payFirst = find<QAbstractButton>(*w, "ursbCustFirst");
  EXPECT_TRUE(payFirst->isEnabledTo(payFirst->parentWidget()));
}

// A page change re-reads the page's number list on its current row, and the lists that follow
// the current customer or store do follow it.
TEST_F(MainWindowTest, PageChangesReReadTheirNumberListOnTheCurrentRow) {
  auto w = openWindow();
  office->participants.custSelected(sample::kIvanova);
  office->participants.storeSelected(sample::kMainStore);
  QSignalSpy custs(&office->participants.custNumberList(), &ListDataSet::reopened);
  for (int page : {1, 2, 0, 4, 1}) w->pcMain()->setCurrentIndex(page);
  EXPECT_GE(custs.count(), 3);
  EXPECT_EQ(office->orders.orderList().param("CustID").toString(), sample::kIvanova);
  EXPECT_EQ(office->orders.orderList().recordCount(), 2);
  w->pcMain()->setCurrentIndex(2);
  EXPECT_EQ(office->money.financeList().param("StoreID").toString(), sample::kMainStore);
  EXPECT_EQ(office->participants.currentCustId(), sample::kIvanova);
  EXPECT_EQ(office->participants.currentStoreId(), sample::kMainStore);
}

// A store and a distributor committed by another workstation while the window is open: the
// customer and supplier fields find them by number, and the last-record arrow reaches them,
// also from the old last row once the page is shown again.
TEST_F(MainWindowTest, RecordsAddedElsewhereAreFoundAtOnce) {
  auto w = openWindow();
  w->pcMain()->setCurrentIndex(1);
  find<QAbstractButton>(*w, "orsbCustLast")->click();
  ASSERT_EQ(office->participants.currentCustId(), sample::kPetrov);
  EXPECT_FALSE(find<QAbstractButton>(*w, "orsbCustLast")->isEnabled());
  execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000050', '0000001', '0000001', 3)",
                      "insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                      "values ('0000050', 'Склад на Садовой', '', 1, 2)",
                      "insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('0000200', '0000100', '0000001', 1000)",
                      "insert into DISTRIBUTORS (DISTR_ID, DISTR_NAME) values ('0000200', 'Новикова Ольга')"});
  // the page shown again: the arrow reaches the new last customer
  w->pcMain()->setCurrentIndex(0);
  w->pcMain()->setCurrentIndex(1);
  ASSERT_TRUE(find<QAbstractButton>(*w, "orsbCustLast")->isEnabled());
  find<QAbstractButton>(*w, "orsbCustLast")->click();
  EXPECT_EQ(office->participants.currentCustId(), "0000200");
  // by number, in the customer field and in the supplier field
  typeAndEnter(find<NumberEdit>(*w, "oedCustID"), "50");
  EXPECT_EQ(office->participants.currentCustId(), "0000050");
  QApplication::processEvents();
  EXPECT_EQ(child<QLineEdit>(*find<QWidget>(*w, "tsOrders"), "CUST_NAME")->text(), "Склад на Садовой");
  typeAndEnter(find<NumberEdit>(*w, "oedSenderID"), "50");
  EXPECT_EQ(office->core.curSupplier, "0000050");
  EXPECT_EQ(find<QComboBox>(*w, "ocbxSenderName")->currentText(), "(0000050) Склад на Садовой");
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

// A period chosen on another page is the one the bonuses page lists when it is shown again; a
// distributor's bonuses of every period leave its selector nothing to choose, and say so.
TEST_F(MainWindowTest, TheBonusesPageListsThePeriodItsSelectorShows) {
  auto w = openWindow();
  w->pcMain()->setCurrentIndex(4);
  ListDataSet& bonuses = office->bonuses.bonusList();
  EXPECT_EQ(bonuses.recordCount(), 2);
  int other = -1;
  for (int i = 0; i < w->periodCodes().size(); ++i)
    if (w->periodCodes()[i].toInt() != office->core.curPeriod) other = i;
  ASSERT_GE(other, 0);
  w->pcMain()->setCurrentIndex(1);
  auto* orderPeriods = find<QComboBox>(*w, "ocbxPeriods");
  orderPeriods->setCurrentIndex(other);
  emit orderPeriods->activated(other);
  const int chosen = w->periodCodes()[other].toInt();
  ASSERT_EQ(office->core.curPeriod, chosen);

  w->pcMain()->setCurrentIndex(4);
  auto* bonusPeriods = find<QComboBox>(*w, "bcbxPeriods");
  EXPECT_EQ(bonusPeriods->currentText(), periods::shortName(chosen));
  EXPECT_EQ(bonuses.param("P").toInt(), chosen);
  EXPECT_EQ(bonuses.recordCount(), 0);
  EXPECT_EQ(office->bonuses.listedPeriod(), chosen);
  auto* label = find<QLabel>(*w, "blblPeriod");
  EXPECT_EQ(label->text(), "Период:");
  EXPECT_TRUE(bonusPeriods->isEnabled());

  // one distributor's bonuses: every period
  ASSERT_TRUE(office->participants.custSelected(sample::kPetrov));
  find<QToolButton>(*w, "brsbBonusShowAll")->click();
  EXPECT_EQ(office->bonuses.listedPeriod(), 0);
  EXPECT_EQ(bonuses.recordCount(), 1);
  EXPECT_EQ(label->text(), "Бонусы дистрибьютора за все периоды");
  EXPECT_FALSE(bonusPeriods->isEnabled());
  find<QToolButton>(*w, "brsbBonusShowAll")->click();
  EXPECT_TRUE(bonusPeriods->isEnabled());

  // the finances page says what its selector is for: the period of a new record
  w->pcMain()->setCurrentIndex(2);
  auto* financePeriods = find<QLabel>(*w, "fllbPeriods");
  EXPECT_EQ(financePeriods->text(), "Период новых записей:");
  EXPECT_EQ(financePeriods->buddy(), find<QComboBox>(*w, "fcbxPeriods"));
}

TEST_F(MainWindowTest, PeriodSelectorsAndPageChanges) {
  auto w = openWindow();
  auto* periods = find<QComboBox>(*w, "ocbxPeriods");
  ASSERT_EQ(periods->count(), 12);
  EXPECT_EQ(periods->currentText(), periods::shortName(office->core.curPeriod));

  // the orders page follows the customer; choosing another period re-opens the orders
  office->participants.custSelected(sample::kIvanova);
  w->pcMain()->setCurrentIndex(1);
  EXPECT_EQ(office->orders.orderList().recordCount(), 2);
  const int previous = office->core.curPeriod - 1;
  const int index = int(w->periodCodes().indexOf(QString::number(previous)));
  if (index >= 0) {  // the previous month is in this year's periods unless it is January
    periods->setCurrentIndex(index);
    emit periods->activated(index);
    EXPECT_EQ(office->core.curPeriod, previous);
    EXPECT_EQ(office->orders.orderList().recordCount(), 1);
  }

  // a year added on the settings page appears in the selectors at the next visit
  seam.answers = {mrYes};
  w->pcMain()->setCurrentIndex(7);
  find<QAbstractButton>(*w, "srsbPeriodAddYear")->click();
  w->pcMain()->setCurrentIndex(1);
  EXPECT_EQ(periods->count(), 24);
  EXPECT_EQ(find<QComboBox>(*w, "bcbxPeriods")->count(), 24);
}

TEST_F(MainWindowTest, FunctionKeysInTheCustomerFieldRunTheOrderOperations) {
  auto w = openWindow();
  office->participants.custSelected(sample::kIvanova);
  w->pcMain()->setCurrentIndex(1);
  auto* cust = find<NumberEdit>(*w, "oedCustID");
  QTest::keyClick(cust, Qt::Key_F2);  // the order dialog opens (and is cancelled)
  ASSERT_EQ(orderDialogs.editorCalls.size(), 1u);
  EXPECT_EQ(orderDialogs.editorCalls[0].caption, "Добавление нового заказа");
  QTest::keyClick(cust, Qt::Key_F3);
  ASSERT_EQ(orderDialogs.editorCalls.size(), 2u);
  EXPECT_EQ(orderDialogs.editorCalls[1].caption, "Редактирование информации о заказе");
  QTest::keyClick(cust, Qt::Key_F4);  // the lines of the current order
  ASSERT_EQ(orderDialogs.itemsCaptions.size(), 1u);
  EXPECT_EQ(orderDialogs.itemsCaptions[0], QString("Редактирование детализации заказа № %1").arg(sample::kOrderPlain));
  // the other number fields have no such keys
  QTest::keyClick(find<NumberEdit>(*w, "bedCustID"), Qt::Key_F2);
  EXPECT_EQ(orderDialogs.editorCalls.size(), 2u);
}

// F2, F3 and F4 take the number typed in the customer field first, as Enter does; a number not
// found stops the key with the search's message, and a number already searched for is not
// searched again.
TEST_F(MainWindowTest, TheOrderKeysTakeANumberTypedButNotSearchedFor) {
  auto w = openWindow();
  w->pcMain()->setCurrentIndex(1);
  auto* cust = find<NumberEdit>(*w, "oedCustID");
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    ASSERT_TRUE(office->participants.custSelected(sample::kIvanova));
    cust->clear();
    QTest::keyClicks(cust, "101");
    QTest::keyClick(cust, key);
    EXPECT_EQ(office->participants.currentCustId(), sample::kPetrov);
    EXPECT_EQ(cust->text(), sample::kPetrov);
  }
  ASSERT_FALSE(orderDialogs.ordersShown.empty());  // F2's dialog was for the number typed
  EXPECT_EQ(orderDialogs.ordersShown[0].custId, sample::kPetrov);
  const size_t shown = orderDialogs.ordersShown.size();

  seam.messages.clear();
  cust->clear();
  QTest::keyClicks(cust, "777");
  QTest::keyClick(cust, Qt::Key_F2);
  EXPECT_EQ(seam.texts(), QStringList{"Покупатель не найден!"});
  EXPECT_EQ(orderDialogs.ordersShown.size(), shown);
  EXPECT_EQ(office->participants.currentCustId(), sample::kPetrov);

  typeAndEnter(cust, "100");
  office->participants.custNext();  // the user moves on with the arrows
  QTest::keyClick(cust, Qt::Key_F2);
  ASSERT_EQ(orderDialogs.ordersShown.size(), shown + 1);
  EXPECT_EQ(orderDialogs.ordersShown.back().custId, sample::kPetrov);
}

TEST_F(MainWindowTest, MenuAndStatusBarReachTheirOperations) {
  auto w = openWindow();
  w->show();
  w->miAbout()->trigger();
  EXPECT_EQ(seam.aboutShown, 1);
  QTest::mouseDClick(w->statusBar(), Qt::LeftButton);
  EXPECT_EQ(seam.aboutShown, 2);

  seam.mainSettingsDialogs.push_back(MainSettingsValues{"portable", "SYSDBA", "quartzbox", "OP2"});
  w->miChangeMainSettings()->trigger();
  ASSERT_EQ(seam.mainSettingsModes, std::vector<int>{1});
  EXPECT_EQ(seam.mainSettingsShown[0].curOC, "TST01");  // opened with the running values
  EXPECT_EQ(office->core.curOC, "TST01");                        // kept until the restart

  DbSettingsValues changed = office->core.settings;
  changed.idLength = 9;
  seam.settingsDialogs.push_back(changed);
  w->miChangeSettings()->trigger();
  EXPECT_EQ(seam.settingsModes, std::vector<int>{1});
  EXPECT_EQ(office->core.settings.idLength, 9);
  // the number fields keep the length set at start-up until the restart
  EXPECT_EQ(find<NumberEdit>(*w, "cedStoreID")->maxLength(), 7);
}

}  // namespace

// A lost server seen from the window: the question waits until the operation that found the loss
// is over, and while the server is lost no editor opens.
namespace {

void killOtherAttachments(const fb::ConnectParams& params) {
  fb::Attachment admin;
  admin.attach(params);
  fb::Transaction tr(admin);
  tr.start();
  admin.executeImmediate(tr, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  tr.commit();
}

TEST_F(MainWindowTest, ALostServerIsAskedAboutOnceTheOperationIsOver) {
  auto w = openWindow();
  Office& d = *office;
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  killOtherAttachments(db.params());
  seam.messages.clear();
  d.orders.ordersRefresh();  // the refresh swallows the error; nothing is said inside it
  EXPECT_TRUE(seam.messages.empty());
  seam.answers = {mrYes};
  QCoreApplication::processEvents();
  ASSERT_EQ(seam.messages.size(), 2u) << seam.texts().join(" | ").toStdString();
  EXPECT_TRUE(seam.messages[0].text.startsWith("Связь с сервером базы данных потеряна.\r"));
  EXPECT_TRUE(seam.messages[0].text.endsWith("\rПовторить попытку?"));
  EXPECT_EQ(seam.messages[1].text, "Связь с сервером базы данных восстановлена.");
  EXPECT_FALSE(d.core.isConnectionLost());
  EXPECT_EQ(d.participants.currentCustId(), sample::kIvanova);
  EXPECT_EQ(d.orders.orderList().recordCount(), 2);
}

TEST_F(MainWindowTest, WhileTheServerIsLostNoEditorOpens) {
  auto w = openWindow();
  Office& d = *office;
  WidgetSeam widgets(w.get());
  widgets.setOffice(&d);
  killOtherAttachments(db.params());
  EXPECT_EQ(d.participants.custGetType(sample::kIvanova), -1);
  ASSERT_TRUE(d.core.isConnectionLost());
  seam.messages.clear();
  // should the editor open after all, it is closed so that the test ends
  QTimer::singleShot(3000, [] {
    if (QWidget* m = QApplication::activeModalWidget()) m->close();
  });
  OrderValues v;
  EXPECT_FALSE(widgets.editOrder(0, "Новый заказ", v, OrderLookups{}));
  ASSERT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.messages[0].caption, "Новый заказ");
  EXPECT_TRUE(seam.messages[0].text.startsWith("Связь с сервером базы данных потеряна.\r"));
}

}  // namespace
