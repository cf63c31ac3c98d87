// The README's order of work on an empty folder, through the main window in one run: the first
// start's settings, price categories, a series and goods with their prices, a supplier and the
// office's own store, the supply order, a distributor, the distributor's order (typed number and
// F2, as the README says) and its invoice printed as PDF, without a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QTabWidget>
#include <QTest>

#include "app/MainWindow.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/WidgetTestUtil.h"
#include "ui/NumberEdit.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class ReadmeWalkTest : public ::testing::Test, public OfficeFixture {
 protected:
  void press(const MainWindow& w, const char* button) {
    auto* b = child<QAbstractButton>(w, button);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
    EXPECT_TRUE(seam.messages.empty()) << button << ": " << seam.texts().join(" | ").toStdString();
  }
  // A number typed into a number field, then a key (Enter, F2, ...).
  void type(const MainWindow& w, const char* field, const char* number, Qt::Key key) {
    auto* f = child<NumberEdit>(w, field);
    f->setFocus();
    f->clear();
    QTest::keyClicks(f, QString::fromLatin1(number));
    QTest::keyClick(f, key);
  }
  // The first column of the first row of a select on the program's own database.
  qint64 count(const QString& sql) {
    fb::Attachment att;
    fb::ConnectParams p;
    p.database = dataDir.filePath("StoreData.gdb");
    p.user = "SYSDBA";
    p.password = "quartzbox";
    att.attach(p);
    fb::Transaction tr(att, true);
    fb::Statement q(tr, sql);
    q.execute();
    return q.hasRow() && !q.field(0).isNull() ? q.field(0).toInt() : -999;
  }
  // The lines dialog as the user fills it: articles and quantities typed, name, score and price
  // taken from the catalogue of the order's category.
  void linesWillBe(QVector<QPair<int, int>> typed) {
    orderDialogs.itemsDialogs.push_back([typed](const ItemsContext& ctx, QVector<ItemLine>& lines) {
      lines.clear();
      for (const auto& [article, qty] : typed)
        for (const GoodChoice& g : ctx.goods)
          if (g.article == article) lines.append({article, qty, g.score, g.price});
    });
  }
  void showPage(MainWindow& w, const char* name) {
    QTabWidget* tabs = w.pcMain();
    tabs->setCurrentWidget(child<QWidget>(w, name));
  }
};

TEST_F(ReadmeWalkTest, FromAnEmptyFolderToAPrintedDistributorInvoice) {
  // the first start: the portable database, then the office's own store number and format
  seam.mainSettingsDialogs.push_back(MainSettingsValues{"portable", "SYSDBA", "quartzbox", "OP1"});
  DbSettingsValues office;
  office.mainStoreId = "0000001";
  seam.settingsDialogs.push_back(office);
  makeOffice();
  MainWindow w(*this->office);
  ASSERT_TRUE(w.isSetUp()) << seam.texts().join(" | ").toStdString();
  ASSERT_TRUE(QFile::exists(dataDir.filePath("StoreData.gdb")));
  w.show();

  // 1. "Прайс-лист": two price categories, a series, two goods priced in both
  showPage(w, "tsPriceList");
  const struct {
    int id;
    const char* name;
  } categories[] = {{1, "Закупочная"}, {2, "Продажная"}};
  for (const auto& c : categories) {
    catalogueDialogs.pcDialogs.push_back([c](PriceCategoryValues& v) {
      v.id = c.id;
      v.name = QString::fromUtf8(c.name);
    });
    press(w, "prsbPCNew");
  }
  catalogueDialogs.serieDialogs.push_back([](SerieValues& v) {
    v.id = 1;
    v.name = "Косметика";
  });
  press(w, "prsbSerieNew");
  for (int article : {1001, 1002}) {
    catalogueDialogs.goodDialogs.push_back([article](GoodValues& v) {
      v.article = article;
      v.serieId = 1;
      v.name = QStringLiteral("Крем %1").arg(article);
      v.score = Decimal::fromUnits(500, 2);
      v.prices[0].price = Decimal::fromUnits(8000, 2);
      v.prices[1].price = Decimal::fromUnits(10000, 2);
    });
    press(w, "prsbGoodNew");
  }
  ASSERT_EQ(catalogueDialogs.goodsShown.at(0).prices.size(), 2);
  EXPECT_EQ(count("select count(*) from PRICES"), 4);

  // 2. "Покупатели": the supplier and the office's own store
  showPage(w, "tsCustomers");
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    v.id = "0000009";
    v.name = "Поставщик продукции";
    v.type = 1;
  });
  press(w, "crsbStoreNew");
  participantDialogs.storeDialogs.push_back([](StoreValues& v) {
    v.id = "0000001";
    v.name = "Главный склад";
  });
  press(w, "crsbStoreNew");

  // 3. "Заказы": the supply order, the store's number typed and F2, the supplier as sender
  showPage(w, "tsOrders");
  type(w, "oedSenderID", "9", Qt::Key_Return);
  EXPECT_EQ(this->office->core.curSupplier, "0000009");
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});
  linesWillBe({{1001, 10}, {1002, 5}});
  type(w, "oedCustID", "1", Qt::Key_F2);
  ASSERT_EQ(orderDialogs.ordersShown.size(), 1u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(orderDialogs.ordersShown[0].custId, "0000001");
  EXPECT_EQ(orderDialogs.ordersShown[0].senderId, "0000009");
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(count("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' and RES_ARTICLE = 1001"), 10);

  // 4. a distributor on "Покупатели", and its order from the own store
  showPage(w, "tsCustomers");
  participantDialogs.distrDialogs.push_back([](DistrValues& v) {
    v.id = "0000100";
    v.sponsorId = "0000001";
    v.name = "Иванова Мария Петровна";
  });
  press(w, "crsbDistrNew");
  showPage(w, "tsOrders");
  type(w, "oedSenderID", "1", Qt::Key_Return);
  orderDialogs.orderDialogs.push_back([](OrderValues&) {});
  linesWillBe({{1001, 3}});
  type(w, "oedCustID", "100", Qt::Key_F2);
  ASSERT_EQ(orderDialogs.ordersShown.size(), 2u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(orderDialogs.ordersShown[1].custId, "0000100");
  EXPECT_EQ(orderDialogs.ordersShown[1].pc, 2);  // the own store's sale category
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(count("select RES_QTY from RESERVES where RES_PERIOD_ID = 0 and RES_STORE_ID = '0000001' and RES_ARTICLE = 1001"), 7);

  // and its invoice, printed as PDF
  press(w, "orsbOrderPrint");
  ASSERT_EQ(documents.pdfs.size(), 1u);
  const QString text = pdfPages(documents.pdfs[0]).join("\n");
  EXPECT_TRUE(text.contains("Иванова Мария Петровна")) << text.toStdString();
  EXPECT_TRUE(text.contains("Крем 1001")) << text.toStdString();
  EXPECT_TRUE(text.contains("300")) << text.toStdString();  // 3 at 100.00
  EXPECT_EQ(count("select count(*) from ITEMS"), 3);
}

}  // namespace
