// The batch mode: documents written from the command line, its exit codes and messages, and no
// file left behind on an error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/Batch.h"
#include "app/CommandLine.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/PdfProbe.h"
#include "support/WorkbookReader.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class BatchTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    fillSampleOffice(db.path());
    writeSettingsIni();
  }
  // Runs the batch mode in this process with `args` (the Data folder and the output added).
  int run(QStringList args, const QString& output) {
    args << QStringLiteral("--data-dir") << dataDir.path() << QStringLiteral("--output") << output;
    const CommandLine cl = parseCommandLine(args);
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runBatch(cl, message);
  }
  QString out(const QString& name) const { return outDir.filePath(name); }
  QStringList filesLeft() const { return QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir outDir;
  QString message;
};

TEST_F(BatchTest, AnInvoiceAsPdfAndAsWorkbook) {
  ASSERT_EQ(run({"--report", "invoice", "--id", QString::number(sample::kOrderK115)}, out("1.pdf")), 0)
      << message.toStdString();
  EXPECT_EQ(message, QFileInfo(out("1.pdf")).absoluteFilePath());
  QFile pdf(out("1.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  ASSERT_EQ(run({"--report", "invoice-a4", "--id", QString::number(sample::kOrderK115)}, out("1.xlsx")), 0)
      << message.toStdString();
  EXPECT_TRUE(readWorkbook(out("1.xlsx")).text(1, 1).startsWith(QStringLiteral("Накладная № %1").arg(sample::kOrderK115)));

  ASSERT_EQ(run({"--report", "consolidated-order", "--customer", "100"}, out("c.pdf")), 0) << message.toStdString();
  // nothing but the three outputs: no temporary files
  EXPECT_EQ(filesLeft(), (QStringList{"1.pdf", "1.xlsx", "c.pdf"}));
}

struct Refusal {
  const char* name;
  QStringList args;
  const char* output;
  int code;
  const char* message;  // a part of what is printed
};

class BatchRefusal : public BatchTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BatchRefusal, PrintsWhyAndLeavesNoFile) {
  const Refusal& r = GetParam();
  EXPECT_EQ(run(r.args, out(QString::fromLatin1(r.output))), r.code) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(r.message))) << message.toStdString();
  EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchRefusal,
    ::testing::Values(Refusal{"UnknownName", {"--report", "no-such-report"}, "x.pdf", 2, "unknown report"},
                      Refusal{"MissingInput", {"--report", "invoice"}, "x.pdf", 2, "needs --id"},
                      Refusal{"WrongOutput", {"--report", "invoice", "--id", "1"}, "x.txt", 2, ".pdf"},
                      Refusal{"BadPeriod", {"--report", "consolidated-order", "--customer", "100", "--period", "13.2026"},
                              "x.pdf", 2, "MM.YYYY"},
                      Refusal{"MissingFolder", {"--report", "invoice", "--id", "1"}, "none/x.pdf", 1, "cannot write"},
                      Refusal{"NoSuchOrder", {"--report", "invoice", "--id", "999"}, "x.pdf", 1, "Заказ не выбран!"},
                      Refusal{"NoSuchCustomer", {"--report", "consolidated-order", "--customer", "555"}, "x.xlsx", 1,
                              "Покупатель не найден!"},
                      Refusal{"NoOrdersInPeriod",
                              {"--report", "consolidated-order", "--customer", "100", "--period", "01.2001"}, "x.pdf", 1,
                              "Заказов за текущий период нет!"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(BatchTest, AnEmptyOrderHasNothingToWrite) {
  execSql(db.path(), {QStringLiteral("delete from ITEMS where ITEM_ORDER_ID = %1").arg(sample::kOrderPlain)});
  EXPECT_EQ(run({"--report", "invoice", "--id", QString::number(sample::kOrderPlain)}, out("e.xlsx")), 1);
  EXPECT_TRUE(message.contains(QStringLiteral("nothing to write"))) << message.toStdString();
  EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(BatchTest, TheProgramWritesWithoutADisplay) {
  const QString bin = qEnvironmentVariable("TOVARIX_BIN");
  if (bin.isEmpty()) GTEST_SKIP() << "TOVARIX_BIN is not set";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  p.setProcessEnvironment(env);
  p.start(bin, {"--data-dir", dataDir.path(), "--report", "invoice", "--id", QString::number(sample::kOrderPlain),
                "--output", out("p.pdf")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QFileInfo(out("p.pdf")).absoluteFilePath());

  p.start(bin, {"--data-dir", dataDir.path(), "--report", "invoice", "--id", "999", "--output", out("q.pdf")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Заказ не выбран!")));
  EXPECT_FALSE(QFile::exists(out("q.pdf")));

  p.start(bin, {"--help"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString help = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* name : {"invoice", "invoice-a4", "invoice-a5", "consolidated-order"})
    EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
}

TEST_F(BatchTest, TheDownlineAsPdfAndAsWorkbook) {
  ASSERT_EQ(run({"--report", "tree", "--customer", "100"}, out("t.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("t.pdf")).join("\n").contains("Петров Петр Петрович"));
  ASSERT_EQ(run({"--report", "tree", "--customer", "100"}, out("t.xlsx")), 0) << message.toStdString();
  EXPECT_EQ(readWorkbook(out("t.xlsx")).text(5, 3), sample::kPetrov);
  EXPECT_EQ(run({"--report", "tree", "--customer", "555"}, out("u.pdf")), 1);
  EXPECT_TRUE(message.contains("Дистрибьютор не выбран!")) << message.toStdString();
}

TEST_F(BatchTest, BirthdaysAndTheConsumerCard) {
  // Ivanova was born on 8 March
  ASSERT_EQ(run({"--report", "birthdays", "--period", "03.2027"}, out("b.xlsx")), 0) << message.toStdString();
  EXPECT_EQ(readWorkbook(out("b.xlsx")).text(4, 1), sample::kIvanova);
  EXPECT_EQ(run({"--report", "birthdays", "--period", "04.2027"}, out("c.pdf")), 1);  // nobody
  ASSERT_EQ(run({"--report", "consumer-card"}, out("card.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("card.pdf")).join("").contains("Карточка потребителя"));
  EXPECT_EQ(run({"--report", "consumer-card"}, out("card.xlsx")), 1);
  EXPECT_TRUE(message.contains(".pdf")) << message.toStdString();
}

TEST_F(BatchTest, OrdersReportAndSalesAnalysis) {
  // this period's orders of Ivanova from the main store: 1 and 2
  ASSERT_EQ(run({"--report", "orders"}, out("o.xlsx")), 0) << message.toStdString();
  const auto wb = readWorkbook(out("o.xlsx"));
  EXPECT_EQ(wb.text(1, 1), "Отчет по заказам");
  EXPECT_EQ(wb.number(4, 1), sample::kOrderK115);
  EXPECT_EQ(wb.number(5, 1), sample::kOrderPlain);
  EXPECT_EQ(wb.text(6, 8), "Итого:");
  ASSERT_EQ(run({"--report", "sales-analysis", "--customer", "100"}, out("s.pdf")), 0) << message.toStdString();
  EXPECT_TRUE(pdfPages(out("s.pdf")).join("").contains("Отчет по заказам за период"));
  EXPECT_EQ(run({"--report", "orders", "--store", "2"}, out("n.pdf")), 1);  // none from that store
}

TEST_F(BatchTest, TheStatusImportPrintsHowManyChangedOrWhyNothingDid) {
  auto import = [&](const QString& file) {
    const CommandLine cl =
        parseCommandLine({"--data-dir", dataDir.path(), "--import", "statuses", file});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    message.clear();
    return runImport(cl, message);
  };
  QFile list(out("IDList.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("0000101\r\n0000100\r\n");
  list.close();
  EXPECT_EQ(import(out("IDList.txt")), 0) << message.toStdString();
  EXPECT_EQ(message, "1");
  EXPECT_EQ(scalar("select CUST_TYPE from CUSTOMERS where CUST_ID = '0000101'"), 1001);

  EXPECT_EQ(import(out("none.txt")), 1);
  EXPECT_TRUE(message.contains("Произошла ошибка, статусы дистрибьюторов не изменены!")) << message.toStdString();
  EXPECT_EQ(parseCommandLine({"--import", "statuses"}).error, "--import needs KIND and FILE");
  const CommandLine other = parseCommandLine({"--import", "goods", "x.txt"});
  ASSERT_TRUE(other.error.isEmpty());
  EXPECT_EQ(runImport(other, message), 2);
}

}  // namespace
