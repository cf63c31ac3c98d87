// The order documents on the sample office: which form an order prints on, what the invoice says
// is to be paid for every price correction, the consolidated order, the workbooks and the
// messages when there is nothing to print.
#include <gtest/gtest.h>


#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The PDF's text, runs of blanks made one blank, so that columns read as words.
QString pdfText(const QString& path) { return pdfPages(path).join(QLatin1Char(' ')); }

class OrderDocumentsTest : public ::testing::Test, public OfficeFixture {
 protected:
  Office& office() {
    Office& d = sampleOffice();
    d.core.curPage = page::kOrders;
    return d;
  }
  void setOrder(int id, int typeCp, const char* amount) {
    execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_TYPE_CP = %1, ORDER_AMOUNT_CP = %2 where ORDER_ID = %3")
                            .arg(typeCp)
                            .arg(QLatin1String(amount))
                            .arg(id)});
  }
};

TEST_F(OrderDocumentsTest, StoresPrintOnA4AndDistributorsOnA5) {
  Office& d = office();
  ASSERT_TRUE(d.orderDocuments.orderPrint(sample::kOrderPlain));
  ASSERT_EQ(documents.reportForms.size(), 1u);
  EXPECT_EQ(documents.reportForms[0], "order-a5");  // a distributor's order
  EXPECT_EQ(documents.reportTitles[0], "Печать заказа");

  // the same order for a store of type "Склад" and for a supplier
  for (const QString& store : {sample::kLeninStore, sample::kSupplier}) {
    execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_CUST_ID = '%1' where ORDER_ID = %2")
                            .arg(store)
                            .arg(sample::kOrderPlain)});
    ASSERT_TRUE(d.orderDocuments.orderPrint(sample::kOrderPlain));
    EXPECT_EQ(documents.reportForms.back(), "order-a4") << store.toStdString();
  }
  // the form can be chosen
  ASSERT_TRUE(d.orderDocuments.orderPrint(sample::kOrderPlain, OrderDocuments::InvoiceForm::A5));
  EXPECT_EQ(documents.reportForms.back(), "order-a5");
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
  // the lines list is back on its first line
  EXPECT_EQ(d.orders.itemList().current(), 0);
}

TEST_F(OrderDocumentsTest, TheInvoiceShowsTheOrderItsLinesAndWhatIsToBePaid) {
  Office& d = office();
  execSql(db.path(), {QStringLiteral("update ORDERS set ORDER_CUST_ID = '0000002', ORDER_REMARK = 'Срочно' "
                                     "where ORDER_ID = %1")
                          .arg(sample::kOrderK115)});
  ASSERT_TRUE(d.orderDocuments.orderPrint(sample::kOrderK115));
  ASSERT_EQ(documents.pdfs.size(), 1u);
  const QString text = pdfText(documents.pdfs[0]);
  const QLocale locale;
  auto money = [&](const char* v) { return Decimal::parse(QString::fromLatin1(v))->toString(2, locale); };
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная № %1 / 0000002").arg(sample::kOrderK115))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Кому: (0000002) Склад на Ленина"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("От кого: (0000001) Главный склад"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Крем для рук"))) << text.toStdString();
  // 99.99 x 1.15 = 114.9885 is 115 a piece; 50.00 x 1.15 = 57.50 is 58: 2 x 115 + 58 = 288
  EXPECT_TRUE(text.contains(money("288.00"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Примечание: Срочно"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Категория цен: Продажная"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("тип коррекции цены: Коэффициент"))) << text.toStdString();
}

struct PayCase {
  int typeCp;
  const char* amount;
  const char* payable;  // with the lines 2 x 99.99 and 1 x 50.00 (249.98)
};

class OnPaySum : public OrderDocumentsTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(OnPaySum, ForEveryCorrectionType) {
  const PayCase& c = GetParam();
  Office& d = office();
  setOrder(sample::kOrderPlain, c.typeCp, c.amount);
  ASSERT_TRUE(d.orders.orderSelected(sample::kOrderPlain));
  EXPECT_EQ(d.orderDocuments.onPaySum(), *Decimal::parse(QString::fromLatin1(c.payable)));
}

INSTANTIATE_TEST_SUITE_P(
    Types, OnPaySum,
    ::testing::Values(PayCase{0, "0", "249.98"},       // no correction: the sum
                      PayCase{1, "1.15", "288.00"},    // coefficient: what the lines come to
                      PayCase{1, "0", "249.98"},       // a coefficient of 0 counts as 1, never 0 to pay
                      PayCase{1, "0.9", "249.98"},     // nor below 1
                      PayCase{2, "100", "149.98"},     // discount
                      PayCase{2, "300", "-50.02"},     // a discount above the sum is a credit
                      PayCase{3, "100", "349.98"},     // surcharge
                      PayCase{7, "100", "249.98"}));   // an unknown type: the sum

TEST_F(OrderDocumentsTest, NothingSelectedOrNothingToPrintIsSaid) {
  Office& d = office();
  EXPECT_FALSE(d.orderDocuments.orderPrint(999));
  EXPECT_FALSE(d.orderDocuments.orderExport(999));
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Печать заказа");
  EXPECT_EQ(seam.messages[0].text, "Заказ не выбран!");
  EXPECT_EQ(seam.messages[1].caption, "Экспорт заказа");
  EXPECT_EQ(seam.messages[1].text, "Заказ не выбран!");

  // no orders of the customer in the period
  ASSERT_TRUE(d.participants.custSelected(sample::kPetrov));
  EXPECT_FALSE(d.orderDocuments.orderConsolPrint());
  EXPECT_FALSE(d.orderDocuments.orderConsolExport());
  ASSERT_EQ(seam.messages.size(), 4u);
  EXPECT_EQ(seam.messages[2].caption, "Печать сводного заказа");
  EXPECT_EQ(seam.messages[2].text, "Заказов за текущий период нет!");
  EXPECT_EQ(seam.messages[3].caption, "Экспорт сводного заказа");
  EXPECT_EQ(seam.messages[3].text, "Заказов за текущий период нет!");
  EXPECT_TRUE(documents.pdfs.empty());
  EXPECT_TRUE(documents.workbookNames.empty());
  // the reading transaction was rolled back
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

TEST_F(OrderDocumentsTest, AnOrderWithoutLinesPrintsItsTitleAndZeroSumsAndExportsNothing) {
  Office& d = office();
  execSql(db.path(), {QStringLiteral("delete from ITEMS where ITEM_ORDER_ID = %1").arg(sample::kOrderPlain)});
  ASSERT_TRUE(d.orderDocuments.orderPrint(sample::kOrderPlain, OrderDocuments::InvoiceForm::A4));
  const QString text = pdfText(documents.pdfs.at(0));
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная № %1").arg(sample::kOrderPlain))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Итоговая сумма: ") + Decimal().toString(2, QLocale())))
      << text.toStdString();

  EXPECT_FALSE(d.orderDocuments.orderExport(sample::kOrderPlain));
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_TRUE(documents.workbookNames.empty());
}

TEST_F(OrderDocumentsTest, TheConsolidatedOrderShowsAnArticleBoughtAtTwoPricesTwice) {
  Office& d = office();
  // the plain order's cream at another price
  execSql(db.path(), {QStringLiteral("update ITEMS set ITEM_PRICE = 95.00 where ITEM_ORDER_ID = %1 and ITEM_ARTICLE = 1001")
                          .arg(sample::kOrderPlain)});
  ASSERT_TRUE(d.participants.custSelected(sample::kIvanova));
  ASSERT_TRUE(d.orderDocuments.orderConsolPrint());
  EXPECT_EQ(documents.reportForms.at(0), "consol-order-a4");
  const QString text = pdfText(documents.pdfs.at(0));
  EXPECT_TRUE(text.contains(QStringLiteral("Покупатель: (0000100) Иванова Мария Петровна"))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Крем для рук")), 2) << text.toStdString();
  EXPECT_FALSE(d.core.editTransaction().isActive());

  ASSERT_TRUE(d.orderDocuments.orderConsolExport());
  ASSERT_EQ(documents.openedWorkbooks.size(), 1u);
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
  // the title, the customer, the headings in row 5 and three rows: cream twice, shampoo once
  EXPECT_EQ(book.text(1, 1), QStringLiteral("Сводный заказ за период: ") + d.core.periodName(d.core.curPeriod));
  EXPECT_EQ(book.text(3, 1), "Покупатель: (0000100) Иванова Мария Петровна");
  EXPECT_EQ(book.text(5, 1), "Артикул");
  EXPECT_EQ(book.number(6, 1), 1001);
  EXPECT_EQ(book.number(7, 1), 1001);
  EXPECT_EQ(book.number(8, 1), 1002);
  EXPECT_EQ(book.text(9, 3), "Итого:");
  // 2 x 95.00 + 2 x 99.99 + 2 x 50.00 (two orders of this period, two lines each)
  EXPECT_DOUBLE_EQ(book.number(9, 6), 489.98);
}

TEST_F(OrderDocumentsTest, TheInvoiceWorkbookAndAFailureToOpenIt) {
  Office& d = office();
  ASSERT_TRUE(d.orderDocuments.orderExport(sample::kOrderK115));
  ASSERT_EQ(documents.workbookNames.size(), 1u);
  EXPECT_EQ(documents.workbookNames[0], QStringLiteral("Заказ %1").arg(sample::kOrderK115));
  const WorkbookDump book = readWorkbook(documents.openedWorkbooks.at(0));
  EXPECT_TRUE(book.text(1, 1).startsWith(QStringLiteral("Накладная № %1 / 0000100 от ").arg(sample::kOrderK115)));
  EXPECT_EQ(book.text(8, 2), "Наименование");
  EXPECT_EQ(book.text(9, 2), "Крем для рук");
  // the table in size 9 from its heading row on; the totals in size 10
  for (int row : {8, 9, 10}) EXPECT_EQ(book.cell(row, 2)["font"].toObject()["size"].toDouble(), 9.0) << row;
  EXPECT_TRUE(book.cell(8, 2)["font"].toObject()["bold"].toBool());
  EXPECT_EQ(book.cell(11, 3)["font"].toObject()["size"].toDouble(), 10.0);
  EXPECT_DOUBLE_EQ(book.number(9, 6), 115.0);    // the unit price after the coefficient
  EXPECT_EQ(book.text(11, 3), "Итого:");
  EXPECT_DOUBLE_EQ(book.number(11, 6), 288.0);
  EXPECT_EQ(book.text(13, 3), "К оплате*:");
  EXPECT_DOUBLE_EQ(book.number(13, 6), 288.0);
  EXPECT_EQ(book.text(15, 1), QStringLiteral("* - тип коррекции цены: Коэффициент, величина коррекции цены: ") +
                                  Decimal::fromUnits(115, 2).toString(2, QLocale()) + ".");
  EXPECT_EQ(book.text(16, 1), "Категория цен: Продажная");

  // an unknown correction type shows as such
  setOrder(sample::kOrderPlain, 9, "0");
  ASSERT_TRUE(d.orderDocuments.orderExport(sample::kOrderPlain));
  EXPECT_TRUE(readWorkbook(documents.openedWorkbooks.back()).text(15, 1).contains(QStringLiteral("Тип неопределен")));

  // no spreadsheet program: the workbook is written, the failure is the operation's error
  documents.openResult = false;
  try {
    d.orderDocuments.orderExport(sample::kOrderK115);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Не удалось запустить Excel!");
  }
}

}  // namespace
