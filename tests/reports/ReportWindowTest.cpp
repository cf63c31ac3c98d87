// The report window and its model on a small report over the sample office's goods: the life
// cycle, the grid's colours, print and export through the document sink, and the guards of an
// empty result.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>

#include "reports/ReportWindow.h"
#include "support/OfficeFixture.h"
#include "support/PdfProbe.h"
#include "support/SampleData.h"
#include "support/WorkbookReader.h"
#include "ui/DataGrid.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// A report of the goods whose name contains a text, in the colours of their series.
class GoodsReport : public ReportModel {
 public:
  using ReportModel::ReportModel;
  QString nameFilter;
  bool broken = false;

  QString caption() const override { return QStringLiteral("Продукция по названию"); }
  QVector<ColumnDef> columns() const override {
    ColumnDef article{QStringLiteral("GOOD_ARTICLE"), QStringLiteral("Артикул"), 70, Display::Number};
    ColumnDef name{QStringLiteral("GOOD_NAME"), QStringLiteral("Наименование"), 200};
    ColumnDef score{QStringLiteral("GOOD_SCORE"), QStringLiteral("Баллы"), 80, Display::Money};
    return {article, name, score};
  }
  QPair<QString, QString> rowColorFields() const override {
    return {QStringLiteral("SERIE_FONT_COLOR"), QStringLiteral("SERIE_BACKGROUND_COLOR")};
  }

 protected:
  void prepareQuery(ListDataSet& query) override {
    query.setSql(broken ? QStringLiteral("select NO_SUCH_COLUMN from GOODS")
                        : QStringLiteral("select G.GOOD_ARTICLE, G.GOOD_NAME, G.GOOD_SCORE, S.SERIE_FONT_COLOR, "
                                         "S.SERIE_BACKGROUND_COLOR from GOODS G join SERIES S on S.SERIE_ID = "
                                         "G.GOOD_SERIE_ID where G.GOOD_NAME containing :N order by G.GOOD_ARTICLE"));
    if (!broken) query.setParam(QStringLiteral("N"), nameFilter);
  }
  QString form() const override { return QStringLiteral("goods"); }
  printing::Report makeReport() const override {
    return printing::Report::fromJson(
        R"({"title": "Продукция", "page": {"size": "A4", "orientation": "portrait"},
            "bands": [
              {"kind": "reportTitle", "height": 30, "items": [{"text": "Продукция: [Filter]", "rect": [40, 0, 600, 20]}]},
              {"kind": "masterData", "dataSet": "ibqrGoods", "height": 18, "items": [
                {"text": "[ibqrGoods.\"GOOD_ARTICLE\"]", "rect": [40, 0, 80, 18]},
                {"text": "[ibqrGoods.\"GOOD_NAME\"]", "rect": [120, 0, 300, 18]},
                {"text": "[ibqrGoods.\"GOOD_SCORE\"]", "rect": [420, 0, 100, 18], "align": "right"}]},
              {"kind": "reportSummary", "height": 20, "items": [
                {"text": "Итого баллов: [Sum(ibqrGoods.\"GOOD_SCORE\")]", "rect": [40, 0, 480, 18], "format": "0.00"}]}]})",
        QStringLiteral("goods"));
  }
  QString dataSetName() const override { return QStringLiteral("ibqrGoods"); }
  QString variable(const QString& name) override {
    return name == QLatin1String("Filter") ? QStringLiteral("«%1»").arg(nameFilter) : QString();
  }
  bool titleIsCaption() const override { return true; }
  sheet::ReportExport exportLayout() override {
    sheet::ReportExport e;
    e.title = QStringLiteral("Продукция");
    e.columns = {{QStringLiteral("Артикул"), 1, sheet::HAlign::Center},
                 {QStringLiteral("Наименование"), 2, sheet::HAlign::Left},
                 {QStringLiteral("Баллы"), 3, sheet::HAlign::Right},
                 {QStringLiteral("Нет такого"), 99}};
    e.totalsLabelColumn = 2;
    e.totals = {{3, 0, 0}};
    e.printTitleRow = 2;
    return e;
  }
};

// The PDF's text, runs of blanks made one blank, so that columns read as words.
QString pdfText(const QString& path) { return pdfPages(path).join(QLatin1Char(' ')); }

class ReportWindowTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override { office = &sampleOffice(); }
  Office* office = nullptr;
};

TEST_F(ReportWindowTest, OpensOnItsDesignSizeSelectsOnceAndShowsTheSeriesColours) {
  GoodsReport report(office->core, office->catalogue, documents);
  ReportWindow window(report, "RepGoodsFRM", {QSize(632, 432), 18, 11, true});
  window.show();
  EXPECT_EQ(window.windowTitle(), "Продукция по названию");
  EXPECT_EQ(window.size(), QSize(632, 432));
  EXPECT_EQ(window.minimumSize(), QSize(632, 432));
  ASSERT_EQ(window.gridModel()->rowCount(), 3);  // every product: the filter is empty
  const QAbstractItemModel* m = window.gridModel();
  EXPECT_EQ(m->data(m->index(0, 1)).toString(), "Крем для рук");
  // the cosmetics series is red on white; the literature series has no colours: black on white
  EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(m->data(m->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  EXPECT_EQ(m->data(m->index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));

  // the buttons keep their places from the right edge, 7 pixels apart
  for (const QSize size : {QSize(632, 432), QSize(900, 500)}) {
    window.resize(size);
    const int w = window.width();
    EXPECT_EQ(window.closeButton()->geometry().right() + 1, w - 7);
    EXPECT_EQ(window.exportButton()->geometry().right() + 1 + 7, window.closeButton()->x());
    EXPECT_EQ(window.printButton()->geometry().right() + 1 + 7, window.exportButton()->x());
    // the title row makes the grid show whole rows only
    EXPECT_EQ(window.grid()->horizontalHeader()->height(), (window.grid()->height() - 36) % 18 + 11);
  }

  // "Выбрать" reads the selection first
  window.readSelection = [&] { report.nameFilter = QStringLiteral("Шампунь"); };
  window.selectButton()->click();
  EXPECT_EQ(window.gridModel()->rowCount(), 1);
}

TEST_F(ReportWindowTest, PrintAndExportGoThroughTheSinkAndNothingHappensWhenEmpty) {
  {
    GoodsReport report(office->core, office->catalogue, documents);
    ReportWindow window(report, "RepGoodsFRM", {});
    window.readSelection = [&] { report.nameFilter = QStringLiteral("для"); };
    window.show();
    ASSERT_EQ(report.query().recordCount(), 1);
    report.query().last();

    // every row is read: the open window holds no transaction while the operator reads it
    EXPECT_FALSE(office->core.editTransaction().isActive());
    window.printButton()->click();
    ASSERT_EQ(documents.pdfs.size(), 1u);
    EXPECT_EQ(documents.reportTitles[0], "Продукция по названию");  // the window's caption
    const QString text = pdfText(documents.pdfs[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Продукция: «для»"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Крем для рук"))) << text.toStdString();

    window.exportButton()->click();
    ASSERT_EQ(documents.openedWorkbooks.size(), 1u);
    EXPECT_EQ(documents.workbookNames[0], "Продукция по названию");
    const WorkbookDump book = readWorkbook(documents.openedWorkbooks[0]);
    EXPECT_EQ(book.text(1, 1), "Продукция");
    EXPECT_EQ(book.text(2, 2), "Наименование");
    EXPECT_EQ(book.number(3, 1), 1001);
    EXPECT_EQ(book.text(3, 2), "Крем для рук");
    EXPECT_DOUBLE_EQ(book.number(3, 3), 10.5);
    EXPECT_TRUE(book.text(3, 4).isEmpty());  // a code the report does not know
    EXPECT_EQ(book.text(4, 2), "Итого:");
    EXPECT_DOUBLE_EQ(book.number(4, 3), 10.5);

    // a print leaves the grid on its row, an export takes it back to the first
    window.readSelection = [&] { report.nameFilter.clear(); };
    window.selectButton()->click();
    ASSERT_EQ(report.query().recordCount(), 3);
    EXPECT_EQ(report.query().current(), 0);
    report.query().setCurrent(2);
    window.printButton()->click();
    EXPECT_EQ(report.query().current(), 2);
    EXPECT_EQ(window.grid()->currentIndex().row(), 2);
    window.exportButton()->click();
    EXPECT_EQ(report.query().current(), 0);
    EXPECT_EQ(window.grid()->currentIndex().row(), 0);

    // nothing matches: "Печать" and "Экспорт" do nothing at all
    window.readSelection = [&] { report.nameFilter = QStringLiteral("нет такой продукции"); };
    window.selectButton()->click();
    window.printButton()->click();
    window.exportButton()->click();
    EXPECT_EQ(documents.pdfs.size(), 2u);
    EXPECT_EQ(documents.workbookNames.size(), 2u);
  }
  // nor afterwards
  EXPECT_FALSE(office->core.editTransaction().isActive());
  EXPECT_TRUE(seam.messages.empty()) << seam.texts().join(" | ").toStdString();
}

TEST_F(ReportWindowTest, AQueryThatFailsLeavesNothingToPrint) {
  GoodsReport report(office->core, office->catalogue, documents);
  report.select();
  ASSERT_FALSE(report.isEmpty());
  report.broken = true;
  EXPECT_THROW(report.select(), std::exception);
  EXPECT_TRUE(report.isEmpty());
  EXPECT_FALSE(report.print());
  EXPECT_FALSE(report.exportToExcel());
  EXPECT_TRUE(documents.pdfs.empty());
  EXPECT_TRUE(documents.workbookNames.empty());
}

}  // namespace
