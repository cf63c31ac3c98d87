// The reconciliation on a small office with orders, expenses and payments between two stores
// across two periods and two currencies: each balance against figures worked out by hand, the
// period and date filters, each order's corrected sum, the several-stores mode with the stock value
// (also in its window), two operators at once, the refusal and failure messages, print and export,
// and the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "reports/ReviseWindow.h"
#include "ui/DataGrid.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WidgetTestUtil.h"
#include "support/WorkbookReader.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

Decimal money(qint64 cents) { return Decimal::fromUnits(cents, 2); }
QString shown(qint64 cents) { return money(cents).toString(2, QLocale()); }

class ReviseReportTest : public ::testing::Test, public OfficeFixture {
 protected:
  // The sample's two movements from the store on Lenin street to the main store this month (a
  // payment of 1500.50 and an expense of 200.00), and:
  //   orders between the two: bought 1000.00 last month, returned 250.50 this month, sold to the
  //   main store 100.25 this month but dated two months ago, bought 10.00 + 5.00 surcharge last
  //   month; left out: an order not counted in reconciliations, one in dollars, one from the
  //   supplier;
  //   a payment of 300.00 from the main store last month and one of 50.00 in dollars.
  // All periods: orders 664.25, expenses 200.00, payments 1200.50, balance 336.25.
  Office& office(const QString& oc = QStringLiteral("TST01")) {
    Office& d = sampleOffice(oc);
    const int p = periods::codeOf(QDate::currentDate());
    const QDate today = QDate::currentDate();
    const QString lastMonth = today.addMonths(-1).toString(Qt::ISODate);
    execSql(db.path(), {
        "insert into CURRENCIES (CUR_ID, CUR_NAME) values (840, 'Доллар США')",
        "insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) values (4, 'Долларовая', 840, 1)",
        order(60, "0000002", "0000001", p - 1, lastMonth, 0, 0, "1000.00", 2),
        order(61, "0000002", "0000001", p, today.toString(Qt::ISODate), 1, 0, "250.50", 2),
        order(62, "0000001", "0000002", p, today.addMonths(-2).toString(Qt::ISODate), 0, 0, "100.25", 2),
        order(63, "0000002", "0000001", p, today.toString(Qt::ISODate), 2, 0, "999.00", 2),
        order(64, "0000002", "0000001", p, today.toString(Qt::ISODate), 0, 0, "77.00", 4),
        order(65, "0000002", "0000009", p, today.toString(Qt::ISODate), 0, 0, "55.00", 2),
        order(66, "0000002", "0000001", p - 1, lastMonth, 0, 3, "10.00", 2),
        QStringLiteral("insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, "
                       "FIN_CURRENCY, FIN_SUM, FIN_PAYDESK) values (70, '0000001', '0000002', '%1', %2, 0, 643, 300.00, 0)")
            .arg(lastMonth).arg(p - 1),
        QStringLiteral("insert into FINANCES (FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, "
                       "FIN_CURRENCY, FIN_SUM, FIN_PAYDESK) values (71, '0000002', '0000001', '%1', %2, 0, 840, 50.00, 0)")
            .arg(today.toString(Qt::ISODate)).arg(p),
        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000002', 1001, 3)",
        "insert into RESERVES (RES_PERIOD_ID, RES_STORE_ID, RES_ARTICLE, RES_QTY) values (0, '0000002', 2001, 2)",
    });
    d.core.curGrantee = sample::kMainStore;
    d.core.curPeriod = p;
    return d;
  }
  static QString order(int id, const char* cust, const char* sender, int period, const QString& date, int type,
                       int typeCp, const char* sum, int pc) {
    return QStringLiteral("insert into ORDERS (ORDER_ID, ORDER_CUST_ID, ORDER_SENDER_ID, ORDER_DATE, ORDER_PERIOD, "
                          "ORDER_PC, ORDER_TYPE_CP, ORDER_AMOUNT_CP, ORDER_PAYDESK, ORDER_SUM_SCORES, "
                          "ORDER_SUM_PRICES, ORDER_TYPE, ORDER_SESSION_ID) values (%1, '%2', '%3', '%4', %5, %6, %7, "
                          "5.00, 0, 0, %8, %9, 0)")
        .arg(id).arg(QLatin1String(cust), QLatin1String(sender), date).arg(period).arg(pc).arg(typeCp)
        .arg(QLatin1String(sum)).arg(type);
  }
  static ReviseInputs lenin(const Office& d) {
    ReviseInputs in;
    in.storeId = sample::kLeninStore;
    in.storeName = QStringLiteral("Склад на Ленина");
    in.granteeId = sample::kMainStore;
    in.period = d.core.curPeriod;
    return in;
  }
  // Every store against the main store, valued in its sale category.
  static ReviseInputs severalStores(const Office& d) {
    ReviseInputs in;
    in.allStores = true;
    in.granteeId = sample::kMainStore;
    in.period = d.core.curPeriod;
    in.pc = 2;
    return in;
  }
  std::unique_ptr<ReviseReport> report(Office& d, const ReviseInputs& in) {
    return std::make_unique<ReviseReport>(d.core, d.catalogue, d.participants, documents, in);
  }
  static QStringList docIds(ReviseReport& r) {
    QStringList ids;
    for (int i = 0; i < r.query().recordCount(); ++i) ids << r.query().value(i, "REP_REVISE_DOC_ID").toString();
    return ids;
  }
};

}  // namespace

TEST_F(ReviseReportTest, BalancesForEachFilterAgainstHandFigures) {
  Office& d = office();
  auto r = report(d, lenin(d));
  r->firstDate = r->lastDate = QDate::currentDate();
  const struct {
    bool allPeriods;
    int mode;
    int period;
    QStringList lines;
    qint64 orders, expenses, payments, current;
  } cases[] = {
      // every line, in period, date and number order
      {true, 0, 0, {"60", "66", "70", "62", "1", "2", "61"}, 66425, 20000, 120050, 33625},
      // only this month: the return, the sale dated two months ago and the two sample movements
      {false, 2, 0, {"62", "1", "2", "61"}, -35075, 20000, 150050, 165125},
      // dated today: the sale's date is outside
      {false, 0, 0, {"1", "2", "61"}, -25050, 20000, 150050, 155100},
      // dated today and counted last month: nothing, the current balance 0
      {false, 1, -1, {}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    r->allPeriods = c.allPeriods;
    r->periodMode = c.mode;
    r->period = d.core.curPeriod + c.period;
    r->select();
    EXPECT_EQ(docIds(*r), c.lines) << c.mode;
    EXPECT_EQ(r->orderSum, money(c.orders)) << c.mode;
    EXPECT_EQ(r->expenseSum, money(c.expenses)) << c.mode;
    EXPECT_EQ(r->paymentSum, money(c.payments)) << c.mode;
    EXPECT_EQ(r->curBalance, money(c.current)) << c.mode;
    EXPECT_EQ(r->balance, money(33625)) << c.mode;  // whatever the filter
  }
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();

  // seen from the main store every figure changes sign
  ReviseInputs main = lenin(d);
  main.storeId = sample::kMainStore;
  main.granteeId = sample::kLeninStore;
  auto back = report(d, main);
  back->select();
  EXPECT_EQ(back->balance, money(-33625));
  EXPECT_EQ(back->curBalance, money(-33625));
}

TEST_F(ReviseReportTest, SeveralStoresSkipTheGranteeAndValueTheStock) {
  Office& d = office();
  const ReviseInputs in = severalStores(d);
  auto r = report(d, in);
  const struct {
    int storeType, productType;
    QStringList stores;
    qint64 lenininReserves;
  } cases[] = {
      {0, 0, {"0000002"}, 29997},             // stores and buffer stores: the grantee itself is left out
      {8, 2, {"0000002", "0000009"}, 31997},  // every store, every product: the catalogue counts too
  };
  for (const auto& c : cases) {
    r->storeType = c.storeType;
    r->productType = c.productType;
    r->select();
    QStringList stores;
    for (int i = 0; i < r->query().recordCount(); ++i) stores << r->query().value(i, "REP_AR_STORE_ID").toString();
    ASSERT_EQ(stores, c.stores);
    EXPECT_EQ(r->query().value(0, "REP_AR_STORE_NAME").toString(), "Склад на Ленина");
    EXPECT_EQ(r->query().value(0, "REP_AR_CUR_BALANCE").toDecimal(2), money(33625));
    EXPECT_EQ(r->query().value(0, "REP_AR_BALANCE").toDecimal(2), money(33625));
    EXPECT_EQ(r->query().value(0, "REP_AR_SUM_RESERVES").toDecimal(2), money(c.lenininReserves));
  }
  EXPECT_EQ(r->query().value(1, "REP_AR_BALANCE").toDecimal(2), Decimal());  // nothing with the supplier
}

TEST_F(ReviseReportTest, TwoOperatorsWithTheSameCodeEachSeeTheirOwnLines) {
  Office& first = office(QStringLiteral("SAME"));
  ScriptedSeam otherSeam;
  ScriptedParticipantDialogs pd;
  ScriptedCatalogueDialogs cd;
  ScriptedOrderDialogs od;
  ScriptedMoneyDialogs md;
  ScriptedBonusDialogs bd;
  ScriptedStockReportDialogs sd;
  ScriptedReportDialogs rd;
  Office second(otherSeam, pd, cd, od, md, bd, sd, rd, documents, QString(), dataDir.path());
  ASSERT_TRUE(second.core.connect());
  second.core.curGrantee = sample::kLeninStore;

  auto mine = report(first, lenin(first));
  ReviseInputs theirs = lenin(first);
  theirs.storeId = sample::kMainStore;
  theirs.granteeId = sample::kLeninStore;
  ReviseReport other(second.core, second.catalogue, second.participants, documents, theirs);
  mine->select();
  other.select();  // while the first is still open
  mine->select();  // and again, while the second is open
  EXPECT_EQ(docIds(*mine), (QStringList{"60", "66", "70", "62", "1", "2", "61"}));
  EXPECT_EQ(docIds(other), docIds(*mine));
  EXPECT_EQ(mine->balance, money(33625));
  EXPECT_EQ(other.balance, money(-33625));
  EXPECT_EQ(other.query().value(0, "REP_REVISE_ORDER_SUM").toDecimal(2), money(-100000));
  EXPECT_TRUE(seam.messages.empty() && otherSeam.messages.empty());
  // nothing is ever committed
  mine.reset();
  EXPECT_EQ(scalar("select count(*) from REP_REVISE"), 0);
}

TEST_F(ReviseReportTest, TheGranteeAsStoreIsRefusedAndAFailureShowsNothing) {
  Office& d = office();
  ReviseInputs same = lenin(d);
  same.granteeId = same.storeId;
  auto r = report(d, same);
  r->select();
  EXPECT_EQ(seam.texts(), QStringList{"Получатель не может совпадать с текущим складом!"});
  EXPECT_EQ(seam.messages[0].caption, "Сверка склада (0000002) Склад на Ленина");
  EXPECT_TRUE(r->refusedSameStore);
  EXPECT_TRUE(r->isEmpty());

  // a good result, then a failing one: nothing of the first stays
  auto ok = report(d, lenin(d));
  ok->select();
  ASSERT_FALSE(ok->isEmpty());
  seam.messages.clear();
  d.core.curOC = QStringLiteral("TOOLONGCODE");  // longer than the work tables take
  ok->select();
  EXPECT_EQ(seam.texts(), QStringList{"Произошла ошибка! Сверка не сформирована."});
  EXPECT_TRUE(ok->isEmpty());
  EXPECT_FALSE(ok->curBalance.has_value());
  EXPECT_FALSE(ok->balance.has_value());
  EXPECT_FALSE(ok->print());
  EXPECT_FALSE(ok->exportToExcel());
  EXPECT_TRUE(documents.pdfs.empty());
}

TEST_F(ReviseReportTest, PrintAndExportCarryTheLinesAndBothBalances) {
  Office& d = office();
  auto r = report(d, lenin(d));
  r->select();
  ASSERT_TRUE(r->print());
  ASSERT_EQ(documents.reportForms, std::vector<QString>{"revise"});
  const QString text = pdfPages(documents.pdfs[0]).join(' ');
  for (const QString& s : {QStringLiteral("Сверка склада (0000002) Склад на Ленина со складом (0000001) Главный склад"),
                           QStringLiteral("Валюта: Российский рубль"), QStringLiteral("За все периоды"),
                           QStringLiteral("Сальдо: ") + shown(33625),
                           QStringLiteral("Сальдо за все периоды: ") + shown(33625), shown(150050), shown(-10025)})
    EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

  ASSERT_TRUE(r->exportToExcel());
  const auto book = readWorkbook(documents.openedWorkbooks.at(0));
  EXPECT_EQ(book.text(1, 1), "Сверка склада (0000002) Склад на Ленина со складом (0000001) Главный склад");
  EXPECT_EQ(book.text(2, 1), "Валюта: Российский рубль");
  EXPECT_EQ(book.text(3, 3), "Заказы");
  EXPECT_EQ(book.number(4, 2), 60);      // the first line
  EXPECT_EQ(book.number(4, 3), 1000.0);
  const int totals = 4 + 7;
  EXPECT_EQ(book.text(totals, 2), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(totals, 3), 664.25);
  EXPECT_DOUBLE_EQ(book.number(totals, 4), 200.0);
  EXPECT_DOUBLE_EQ(book.number(totals, 5), 1200.5);
  EXPECT_EQ(book.text(totals, 6), "Сальдо: 336.25");
  EXPECT_EQ(book.text(totals + 1, 6), "Сальдо за все периоды: 336.25");
  // the totals' thin blue borders run on over the current balance (C to F), not below it
  for (int column = 3; column <= 6; ++column)
    EXPECT_EQ(book.cell(totals, column)["border"].toObject()["top"].toObject()["color"].toString(), "FF0000FF")
        << column;
  EXPECT_TRUE(book.cell(totals + 1, 6)["border"].toObject()["top"].isNull());

  // on a Russian desktop the balances take the comma the number cells show
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const bool exported = r->exportToExcel();
  QLocale::setDefault(before);
  ASSERT_TRUE(exported);
  const auto russian = readWorkbook(documents.openedWorkbooks.back());
  EXPECT_EQ(russian.text(totals, 6), "Сальдо: 336,25");
  EXPECT_EQ(russian.text(totals + 1, 6), "Сальдо за все периоды: 336,25");
}

// The window of one store: on its last line after "Выбрать" and after an export, where it was
// after a print; a grantee that is the store itself is refused and the last result stays, grid
// and balances; the balances say from whose side they are counted; the columns fit their texts.
TEST_F(ReviseReportTest, TheWindowStandsOnTheLastLineAndKeepsItsResultWhenRefused) {
  Office& d = office();
  ReviseReport r(d.core, d.catalogue, d.participants, documents, lenin(d));
  ReviseWindow w(r, d.participants, d.catalogue);
  w.show();
  w.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(w.gridModel()->rowCount(), 7);
  EXPECT_EQ(r.query().current(), 6);
  EXPECT_EQ(w.grid()->currentIndex().row(), 6);
  EXPECT_EQ(w.sideLabel()->text(), "Сальдо считается со стороны склада (0000002) Склад на Ленина по отношению к "
                                   "складу (0000001) Главный склад.");
  auto* header = w.grid()->horizontalHeader();
  for (int c = 0; c < w.gridModel()->columnCount(); ++c)
    EXPECT_GE(w.grid()->columnWidth(c), header->sectionSizeHint(c)) << c;

  r.query().setCurrent(2);
  w.printButton()->click();
  EXPECT_EQ(r.query().current(), 2);
  w.exportButton()->click();
  EXPECT_EQ(r.query().current(), 6);
  ASSERT_EQ(documents.openedWorkbooks.size(), 1u);

  auto* grantee = child<QComboBox>(w, "cbxGrantee");
  grantee->setCurrentIndex(grantee->findData(sample::kLeninStore));
  w.selectButton()->click();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Получатель не может совпадать с текущим складом!"));
  EXPECT_EQ(QApplication::focusWidget(), grantee);
  EXPECT_EQ(w.gridModel()->rowCount(), 7);
  EXPECT_EQ(w.balanceLabel()->text(), QStringLiteral("Сальдо: ") + shown(33625));
  EXPECT_EQ(w.allPeriodsBalanceLabel()->text(), QStringLiteral("Сальдо за все периоды: ") + shown(33625));
  EXPECT_TRUE(w.printButton()->isEnabled());
  EXPECT_FALSE(r.isEmpty());
  // what is printed now is still the result shown, with the grantee it was made with
  w.printButton()->click();
  ASSERT_EQ(documents.pdfs.size(), 2u);
  const QString text = pdfPages(documents.pdfs[1]).join(' ');
  EXPECT_TRUE(text.contains("Сверка склада (0000002) Склад на Ленина со складом (0000001) Главный склад"))
      << text.toStdString();
}

TEST_F(ReviseReportTest, APaymentRecordedTodayShowsInTheReconciliationWindow) {
  Office& d = office();
  d.core.curPage = page::kFinances;
  ASSERT_TRUE(d.participants.storeSelected(sample::kLeninStore));
  moneyDialogs.finDialogs.push_back([](FinValues& v) { v.sum = Decimal::fromUnits(1000000, 2); });
  const int id = d.money.finNew();
  ASSERT_GT(id, 0);

  ReviseReport r(d.core, d.catalogue, d.participants, documents, lenin(d));
  ReviseWindow w(r, d.participants, d.catalogue);
  w.show();  // selects once it is shown
  EXPECT_EQ(w.windowTitle(), "Сверка склада (0000002) Склад на Ленина");
  EXPECT_EQ(w.size(), QSize(768, 552));
  EXPECT_TRUE(docIds(r).contains(QString::number(id)));
  EXPECT_EQ(w.balanceLabel()->text(), QStringLiteral("Сальдо: ") + shown(1033625));
  EXPECT_EQ(w.allPeriodsBalanceLabel()->text(), QStringLiteral("Сальдо за все периоды: ") + shown(1033625));

  // a failing selection leaves no balances on screen
  d.core.curOC = QStringLiteral("TOOLONGCODE");
  w.selectButton()->click();
  EXPECT_TRUE(w.balanceLabel()->text().isEmpty());
  EXPECT_TRUE(w.allPeriodsBalanceLabel()->text().isEmpty());
  EXPECT_EQ(w.gridModel()->rowCount(), 0);
}

// Neither window squashes a drop-down: each gets the height it asks for.
TEST_F(ReviseReportTest, TheSelectionControlsOfBothWindowsGetTheirHeight) {
  Office& d = office();
  const ReviseInputs all = severalStores(d);
  for (const ReviseInputs& in : {lenin(d), all}) {
    ReviseReport r(d.core, d.catalogue, d.participants, documents, in);
    ReviseWindow w(r, d.participants, d.catalogue);
    w.show();
    QApplication::processEvents();
    for (QComboBox* c : w.selectionPanel()->findChildren<QComboBox*>()) {
      EXPECT_GE(c->height(), c->sizeHint().height()) << c->objectName().toStdString() << " " << in.allStores;
      EXPECT_TRUE(w.selectionPanel()->rect().contains(QRect(c->mapTo(w.selectionPanel(), QPoint()), c->size())))
          << c->objectName().toStdString() << " " << in.allStores;
    }
  }
}

// The window's refusal of the store as its own grantee says where the grantee is chosen, and
// puts the focus there.
TEST_F(ReviseReportTest, TheWindowSaysWhereTheGranteeIsChosen) {
  Office& d = office();
  ReviseInputs same = lenin(d);
  same.granteeId = same.storeId;
  ReviseReport r(d.core, d.catalogue, d.participants, documents, same);
  ReviseWindow w(r, d.participants, d.catalogue);
  showActive(w);
  EXPECT_EQ(seam.texts(), QStringList{"Получатель не может совпадать с текущим складом!\r"
                                      "Выберите другой склад в поле \"Получатель:\" этого окна."});
  EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>(w, "cbxGrantee"));
}

TEST_F(ReviseReportTest, TheLaunchersOpenTheWindowAndClearTheLinesAfterIt) {
  Office& d = office();
  // the lines of one store never outlive their transaction; those of several stores are cleared
  // for this operator only
  execSql(db.path(), {"insert into REP_REVISE (REP_REVISE_OC, REP_REVISE_DOC_ID) values ('TST01', 1)",
                      "insert into REP_ALL_REVISE (REP_AR_OC, REP_AR_STORE_ID) values ('TST01', '0000002')",
                      "insert into REP_ALL_REVISE (REP_AR_OC, REP_AR_STORE_ID) values ('OTHER', '0000002')"});
  EXPECT_EQ(scalar("select count(*) from REP_REVISE"), 0);
  ASSERT_TRUE(d.money.storeRevise(sample::kLeninStore));
  ASSERT_EQ(moneyDialogs.revisesShown.size(), 1u);
  EXPECT_EQ(moneyDialogs.revisesShown[0], lenin(d));
  EXPECT_EQ(scalar("select count(*) from REP_ALL_REVISE"), 2);

  d.money.allStoresRevise();
  EXPECT_EQ(moneyDialogs.revisesShown.at(1), severalStores(d));  // the main store's sale category
  EXPECT_EQ(scalarText("select list(REP_AR_OC) from REP_ALL_REVISE"), "OTHER");  // another operator's line stays
  EXPECT_FALSE(d.money.storeRevise(QStringLiteral("0000555")));
  EXPECT_EQ(moneyDialogs.revisesShown.size(), 2u);
}

TEST_F(ReviseReportTest, TheSeveralStoresWindowListsTheStoresOfTheChosenTypes) {
  Office& d = office();
  const ReviseInputs in = severalStores(d);
  ReviseReport r(d.core, d.catalogue, d.participants, documents, in);
  ReviseWindow w(r, d.participants, d.catalogue);
  w.show();
  EXPECT_EQ(w.windowTitle(), "Сверка с несколькими складами");
  EXPECT_GE(w.selectionPanel()->height(), 276);
  auto* pc = child<QComboBox>(w, "cbxPC");
  auto* storeType = child<QComboBox>(w, "cbxStoreType");
  auto* productType = child<QComboBox>(w, "cbxProductType");
  EXPECT_EQ(pc->currentText(), "Продажная");  // the grantee's sale category
  EXPECT_EQ(storeType->count(), 9);
  EXPECT_EQ(storeType->currentText(), "Склады и буферные склады");
  EXPECT_EQ(productType->currentText(), "Только сетевая продукция");
  EXPECT_EQ(w.gridModel()->rowCount(), 0);  // nothing is worked out before "Выбрать"

  auto row = [&](int r) {
    QStringList cells;
    for (int c = 0; c < w.gridModel()->columnCount(); ++c) cells << w.gridModel()->index(r, c).data().toString();
    return cells;
  };
  w.selectButton()->click();
  ASSERT_EQ(w.gridModel()->rowCount(), 1);  // the grantee is no store of its own reconciliation
  EXPECT_EQ(w.gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), " Текущее сальдо ");
  EXPECT_EQ(row(0), (QStringList{"0000002", "Склад на Ленина", shown(33625), shown(33625), shown(29997)}));
  EXPECT_TRUE(w.balanceLabel()->text().isEmpty());
  EXPECT_EQ(w.sideLabel()->text(),
            "Сальдо считается со стороны каждого склада списка по отношению к складу (0000001) Главный склад.");

  // this month only, every store and every product: the current balance follows the filter,
  // the one over all periods does not
  child<QCheckBox>(w, "chbAllPeriods")->setChecked(false);
  child<QGroupBox>(w, "rgPeriod")->findChildren<QRadioButton*>().at(2)->setChecked(true);
  storeType->setCurrentIndex(8);
  productType->setCurrentIndex(2);
  w.selectButton()->click();
  ASSERT_EQ(w.gridModel()->rowCount(), 2);
  EXPECT_EQ(row(0), (QStringList{"0000002", "Склад на Ленина", shown(165125), shown(33625), shown(31997)}));
  EXPECT_EQ(row(1).at(0), "0000009");
  EXPECT_EQ(row(1).at(2), shown(0));
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();

  ASSERT_TRUE(w.printButton()->isEnabled());
  w.printButton()->click();
  ASSERT_EQ(documents.reportForms, std::vector<QString>{"all-revise"});
  const QString text = pdfPages(documents.pdfs.at(0)).join(' ');
  for (const QString& s : {QStringLiteral("Склад на Ленина"), shown(165125), QStringLiteral("Поставщик продукции")})
    EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_F(ReviseReportTest, EachOrderLineCarriesTheOrdersCorrectedSum) {
  Office& d = office();
  // a coefficient below 1 counts as 1, rounded to kopecks; above 1 rounded to roubles; a discount
  // and a surcharge on the sum; a correction type outside the list keeps the sum as it is
  const int p = d.core.curPeriod;
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  execSql(db.path(), {order(80, "0000002", "0000001", p, today, 0, 1, "0.00", 2),
                      order(81, "0000001", "0000002", p, today, 1, 1, "0.00", 2),
                      order(82, "0000002", "0000001", p, today, 0, 2, "80.10", 2),
                      order(83, "0000002", "0000001", p, today, 0, 7, "80.10", 2),
                      "update ORDERS set ORDER_AMOUNT_CP = 0.50 where ORDER_ID = 80",
                      "update ORDERS set ORDER_AMOUNT_CP = 2.35 where ORDER_ID = 81",
                      "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (80, 1001, 3, 0, 99.99)",
                      "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (81, 1001, 2, 0, 10.15)",
                      "insert into ITEMS (ITEM_ORDER_ID, ITEM_ARTICLE, ITEM_QTY, ITEM_SCORE, ITEM_PRICE) values (81, 1002, 1, 0, 0.21)"});
  auto r = report(d, lenin(d));
  r->select();
  const struct {
    int order;
    qint64 line;  // as the reconciliation of the store on Lenin street shows it
  } cases[] = {
      {80, 29997},   // 3 x 99.99
      {81, 4800},    // sold back: 2 x round(23.8525) + round(0.4935) = 48.00
      {82, 7510},    // 80.10 - 5.00
      {83, 8010},
  };
  for (const auto& c : cases) {
    const int row = docIds(*r).indexOf(QString::number(c.order));
    ASSERT_GE(row, 0) << c.order;
    EXPECT_EQ(r->query().value(row, "REP_REVISE_ORDER_SUM").toDecimal(2), money(c.line)) << c.order;
    // the same sum as the orders list shows (the sale back is a return: its two signs cancel)
    EXPECT_EQ(scalar(QStringLiteral("select cast(FN_CALC_ORDER_SUM_CP(%1) * 100 as bigint) from RDB$DATABASE").arg(c.order)),
              c.line)
        << c.order;
  }
}
