// Printing as a user does: the print preview's print action, its print dialog accepted on the
// system's default printer, through a CUPS scheduler of the test's own (cupsd.sh) whose default
// printer is cups-pdf. The files it writes are read back: page size, orientation and pages, and
// every page as an image beside the same page of the PDF the program writes itself, whose text
// pdftotext reads (cups-pdf draws the glyphs through PostScript again, without their text layer).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QImage>
#include <QTransform>
#include <memory>

#include "printing/Report.h"
#include "printing/ReportPreview.h"
#include "support/PdfProbe.h"

using namespace tvx;
using namespace tvx::printing;

namespace {

QString cupsDir() { return qEnvironmentVariable("TOVARIX_CUPS_DIR"); }

struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;  // points, as the page is shown
};

PdfInfo pdfInfo(const QString& path) {
  QProcess p;
  p.start("pdfinfo", {path});
  p.waitForFinished(30000);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  PdfInfo info;
  const auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(out);
  const auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(out);
  const auto rot = QRegularExpression("Page rot:\\s+(\\d+)").match(out);
  info.pages = pages.captured(1).toInt();
  info.width = size.captured(1).toDouble();
  info.height = size.captured(2).toDouble();
  if (rot.captured(1).toInt() % 180 == 90) std::swap(info.width, info.height);
  return info;
}

// The pages of a PDF as grey images of 40 dots per inch.
QVector<QImage> pageImages(const QString& path, const QString& prefix) {
  QProcess p;
  p.start("pdftoppm", {"-gray", "-r", "40", path, prefix});
  p.waitForFinished(60000);
  QVector<QImage> pages;
  QStringList files = QDir(QFileInfo(prefix).absolutePath()).entryList({QFileInfo(prefix).fileName() + "-*.pgm"}, QDir::Files, QDir::Name);
  for (const QString& f : files) pages << QImage(QFileInfo(prefix).absolutePath() + "/" + f).convertToFormat(QImage::Format_Grayscale8);
  return pages;
}

// How far two pages are apart: the mean difference of their grey levels (0 to 255), each first
// blurred to a tenth of its size so that the glyphs' own rendering does not count.
double pageDistance(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 255;
  const QSize small = a.size() / 10;
  const QImage x = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage y = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int r = 0; r < small.height(); ++r)
    for (int c = 0; c < small.width(); ++c) sum += std::abs(qGray(x.pixel(c, r)) - qGray(y.pixel(c, r)));
  return sum / (small.width() * small.height());
}

class PrintPath : public ::testing::Test {
 protected:
  void SetUp() override {
    if (cupsDir().isEmpty()) GTEST_SKIP() << "run by ctest with the CUPS fixture (cupsd.sh)";
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    orders_.setColumns({"ORDER_ID", "ORDER_CUST_ID", "ORDER_CUST_NAME", "ORDER_SENDER_ID", "ORDER_SENDER_NAME",
                        "ORDER_REMARK", "ORDER_TYPE_CP", "ORDER_AMOUNT_CP", "ORDER_PC"});
    orders_.addRow({"731", "0000100", "Иванова Мария Петровна", "0000001", "Главный склад", "Доставить до пятницы",
                    "Коэффициент", "1,15", "Продажная"});
    items_.setColumns({"ITEM_ARTICLE", "GOOD_NAME", "ITEM_QTY", "ITEM_SCORE", "ITEM_SCORE_SUM", "ITEM_PRICE",
                       "ITEM_PRICE_SUM"});
    for (int i = 1; i <= 70; ++i)
      items_.addRow({QString::number(1000 + i), QStringLiteral("Товар номер %1").arg(i), "2", "1,00", "2,00", "10,00", "20,00"});
  }
  void TearDown() override { QLocale::setDefault(saved_); }

  void order(Report& r) {
    r.setDataSet("ibqrOrders", orders_);
    r.setDataSet("ibqrItems", items_);
    r.setVariables([](const QString& name) -> QString {
      if (name == "OrderDate") return "5 Марта 2027 г.";
      if (name == "Period") return "Март 2027 г.";
      if (name == "OnPaySum") return "1400.00";
      return QString();
    });
  }

  // Presses the preview's print action, accepts the print dialog it opens, and waits for the
  // printer's file: its path.
  QString printThroughPreview(Report& report) {
    const QStringList before = outputs();
    std::unique_ptr<QPrintPreviewDialog> preview(makePreview(report));
    // the preview sets the page up as the form is
    const QPageLayout layout = preview->printer()->pageLayout();
    EXPECT_EQ(layout.pageSize().id(), report.render().pageSize);
    EXPECT_EQ(layout.orientation(), report.render().orientation);
    EXPECT_EQ(preview->printer()->printerName(), QPrinterInfo::defaultPrinter().printerName());
    QAction* print = nullptr;
    for (QAction* a : preview->findChildren<QAction*>())
      if (a->text().remove('&') == "Print") print = a;
    if (!print) {
      ADD_FAILURE() << "the preview has no print action";
      return QString();
    }
    bool accepted = false;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        EXPECT_EQ(dialog->printer()->printerName(), QPrinterInfo::defaultPrinter().printerName());
        dialog->accept();
        accepted = true;
      }
    });
    accept.start(50);
    QTimer::singleShot(0, print, &QAction::trigger);
    QTimer::singleShot(20000, preview.get(), &QDialog::reject);  // never hang on a dialog nobody answers
    preview->exec();
    EXPECT_TRUE(accepted) << "no print dialog was shown";
    // cups-pdf writes the file when the job is done
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
      for (const QString& f : outputs())
        if (!before.contains(f) && pdfInfo(f).pages > 0) return f;
      QThread::msleep(200);
    }
    ADD_FAILURE() << "the printer wrote no file; see " << cupsDir().toStdString() << "/log";
    return QString();
  }

  // The printed file shows, page by page, what the program's own PDF of the report shows, upright
  // or turned a quarter (a landscape form printed across portrait paper, as a printer does). Every
  // page is nearer its own page than another page or a blank sheet. Gives the text of the
  // program's PDF and whether the printed pages were turned.
  QString comparePages(const Report& report, const QString& printed, bool* turned = nullptr) {
    const QString own = dir_.filePath(report.form() + ".pdf");
    report.writePdf(own);
    const QVector<QImage> mine = pageImages(own, dir_.filePath(report.form() + "-own"));
    const QVector<QImage> theirs = pageImages(printed, dir_.filePath(report.form() + "-printed"));
    EXPECT_EQ(mine.size(), theirs.size());
    if (turned) *turned = false;
    for (int i = 0; i < std::min(mine.size(), theirs.size()); ++i) {
      QVector<QImage> candidates{mine[i]};
      if (mine[i].size() != theirs[i].size()) {
        candidates = {mine[i].transformed(QTransform().rotate(90)), mine[i].transformed(QTransform().rotate(270))};
        if (turned) *turned = true;
      }
      double same = 255;
      QImage upright;
      for (const QImage& c : candidates)
        if (pageDistance(c, theirs[i]) < same) {
          same = pageDistance(c, theirs[i]);
          upright = c;
        }
      QImage blank(theirs[i].size(), QImage::Format_Grayscale8);
      blank.fill(Qt::white);
      EXPECT_LT(same, 4.0) << "page " << i + 1;
      EXPECT_LT(same * 3, pageDistance(blank, theirs[i])) << "page " << i + 1;
      if (mine.size() > 1) {
        const QImage other = candidates.size() == 1 ? mine[(i + 1) % mine.size()]
                                                     : mine[(i + 1) % mine.size()].transformed(QTransform().rotate(
                                                           upright == candidates[0] ? 90 : 270));
        EXPECT_LT(same * 2, pageDistance(other, theirs[i])) << "page " << i + 1;
      }
    }
    return test::pdfPages(own).join(' ');
  }

  QStringList outputs() const {
    QStringList out;
    for (const QFileInfo& f : QDir(cupsDir() + "/out").entryInfoList({"*.pdf"}, QDir::Files)) out << f.absoluteFilePath();
    return out;
  }

  QLocale saved_ = QLocale();
  QTemporaryDir dir_;
  TableReportData orders_, items_;
};

TEST_F(PrintPath, TheDefaultPrinterIsTheSystemsOwn) {
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  ASSERT_EQ(printers.size(), 1);
  EXPECT_TRUE(printers[0].isDefault());
  EXPECT_TRUE(printers[0].printerName().startsWith("tovarix_pdf")) << printers[0].printerName().toStdString();
}

TEST_F(PrintPath, AnA4InvoicePrintsOnPortraitSheets) {
  Report r("order-a4");
  order(r);
  const int pages = r.render().pageCount();
  ASSERT_GE(pages, 2);
  const QString file = printThroughPreview(r);
  ASSERT_FALSE(file.isEmpty());
  const PdfInfo info = pdfInfo(file);
  EXPECT_EQ(info.pages, pages);
  EXPECT_NEAR(info.width, 595, 2);
  EXPECT_NEAR(info.height, 842, 2);
  bool turned = true;
  const QString text = comparePages(r, file, &turned);
  EXPECT_FALSE(turned);
  EXPECT_TRUE(text.contains("Накладная № 731 / 0000100")) << text.toStdString();
  EXPECT_TRUE(text.contains("1070 Товар номер 70 2 1,00 2,00 10,00 20,00")) << text.toStdString();
  EXPECT_TRUE(text.contains("Итоговая сумма: 1400,00")) << text.toStdString();
}

TEST_F(PrintPath, AnA5InvoicePrintsTwoCopiesOnALandscapeSheet) {
  Report r("order-a5");
  order(r);
  const int pages = r.render().pageCount();
  const QString file = printThroughPreview(r);
  ASSERT_FALSE(file.isEmpty());
  const PdfInfo info = pdfInfo(file);
  EXPECT_EQ(info.pages, pages);
  // an A4 sheet, the landscape page across it: a landscape page, or the page turned on a portrait one
  bool turned = false;
  const QString text = comparePages(r, file, &turned);
  EXPECT_NEAR(std::max(info.width, info.height), 842, 2);
  EXPECT_NEAR(std::min(info.width, info.height), 595, 2);
  EXPECT_TRUE(info.width > info.height || turned) << info.width << " x " << info.height;
  // the title heads the first page, once in each half of the sheet
  EXPECT_EQ(text.count("Накладная № 731 / 0000100"), 2) << text.toStdString();
  EXPECT_EQ(text.count("Товар номер 70 "), 2) << text.toStdString();
}

TEST_F(PrintPath, AReceiptPrintsOnOnePortraitSheet) {
  TableReportData fins({"FIN_ID", "FIN_STORE_ID", "FIN_STORE_NAME", "FIN_SUM", "FIN_CURRENCY", "FIN_REMARK", "FIN_CR_DATE",
                        "FIN_CR_TIME", "FIN_CR_OC", "FIN_ED_DATE", "FIN_ED_TIME", "FIN_OC", "FIN_PERIOD"});
  fins.addRow({"12", "0000002", "Склад на Ленина", "1500,50", "Российский рубль", "Оплата за продукцию", "05.03.2027",
               "10:00:00", "DEMO", "05.03.2027", "10:00:00", "DEMO", "24327"});
  Report r("fin-a4");
  r.setDataSet("ibqrFins", fins);
  r.setVariables([](const QString& name) -> QString {
    if (name == "FinDate") return "5 Марта 2027 г.";
    if (name == "FinSumStr") return "Одна тысяча пятьсот рублей 50 копеек.";
    return QString();
  });
  const QString file = printThroughPreview(r);
  ASSERT_FALSE(file.isEmpty());
  const PdfInfo info = pdfInfo(file);
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.width, 595, 2);
  EXPECT_NEAR(info.height, 842, 2);
  bool turned = true;
  const QString text = comparePages(r, file, &turned);
  EXPECT_FALSE(turned);
  for (const char* expected : {"Приходный кассовый ордер", "Квитанция к приходному кассовому ордеру",
                               "Одна тысяча пятьсот рублей 50 копеек.", "(0000002) Склад на Ленина", "1500,50 р."})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace
