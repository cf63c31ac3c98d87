// The order documents (invoice A4 and A5, consolidated order) written as PDF and read back.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "printing/PdfProbe.h"
#include "printing/Report.h"

using namespace tvx;
using namespace tvx::printing;
using tvx::test::pdfFonts;
using tvx::test::pdfPages;
using tvx::test::pdfWords;

namespace {

const QStringList kItemColumns = {"ITEM_ARTICLE", "GOOD_NAME", "ITEM_QTY", "ITEM_SCORE", "ITEM_SCORE_SUM", "ITEM_PRICE",
                                  "ITEM_PRICE_SUM"};

// An order of a distributor as the orders list shows it, its lines, and the values the print
// operation supplies; prints use the Russian decimal comma.
class OrderForms : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_TRUE(dir_.isValid());
    orders_.setColumns({"ORDER_ID", "ORDER_CUST_ID", "ORDER_CUST_NAME", "ORDER_SENDER_ID", "ORDER_SENDER_NAME",
                        "ORDER_REMARK", "ORDER_TYPE_CP", "ORDER_AMOUNT_CP", "ORDER_PC"});
    orders_.addRow({"731", "0000100", "Иванова Мария Петровна", "0000001", "Главный склад", "Доставить до пятницы",
                    "Коэффициент", "1,15", "Продажная"});
    items_.setColumns(kItemColumns);
  }
  void TearDown() override { QLocale::setDefault(saved_); }

  Report order(const QString& form) {
    Report r(form);
    r.setDataSet(QStringLiteral("ibqrOrders"), orders_);
    r.setDataSet(QStringLiteral("ibqrItems"), items_);
    r.setVariables([](const QString& name) -> QString {
      if (name == "OrderDate") return "5 Марта 2027 г.";
      if (name == "Period") return "Март 2027 г.";
      if (name == "CustResponsible") return "Иванова М. П.";
      if (name == "SendResponsible") return "Сидоров С. С.";
      if (name == "OnPaySum") return "1400.00";
      return QString();
    });
    return r;
  }
  void addLines(int n) {
    for (int i = 1; i <= n; ++i)
      items_.addRow({QString::number(1000 + i), QStringLiteral("Товар %1").arg(i), "1", "1,00", "1,00", "10,00", "10,00"});
  }
  QString pdf(const Report& r, const QString& name = "out.pdf") {
    const QString path = dir_.filePath(name);
    r.writePdf(path);
    return path;
  }

  QLocale saved_;
  QTemporaryDir dir_;
  TableReportData orders_;
  TableReportData items_;
};

TEST_F(OrderForms, AnOrderWithoutLinesPrintsItsTitleAndSummaryWithZeroSums) {
  const QStringList pages = pdfPages(pdf(order("order-a4")));
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  for (const char* expected :
       {"Внимание!!! Убедительная просьба сверять количество полученной продукции с накладной.",
        "5 Марта 2027 г. / Март 2027 г.", "Стр. 1", "Накладная № 731 / 0000100", "Кому: (0000100) Иванова Мария Петровна",
        "Ответственный: Иванова М. П.", "От кого: (0000001) Главный склад", "Ответственный: Сидоров С. С.",
        "Артик. Наименование К-во Бал. Всего Цена Всего", "Примечание: Доставить до пятницы", "Итого баллов: 0,00",
        "Итоговая сумма: 0,00", "К оплате*: 1400,00", "Выдал: Получил:",
        "* - тип коррекции цены: Коэффициент, величина коррекции цены: 1,15.", "Категория цен: Продажная"})
    EXPECT_TRUE(p.contains(QString::fromUtf8(expected))) << expected << "\n---\n" << p.toStdString();
  EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d")))) << p.toStdString();
}

}  // namespace
