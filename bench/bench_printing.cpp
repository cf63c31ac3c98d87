// Printing: a 1 000-line invoice (form "order-a4" over memory tables) laid out and written as
// PDF, beside the plain equivalent: the same texts at the same places drawn with QPainter straight
// onto a QPdfWriter. The ratio of the two is reported.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "printing/FontMap.h"
#include "printing/Report.h"

using namespace tvx::printing;

namespace {

constexpr int kLines = 1000;

struct Invoice {
  Invoice() {
    orders.addRow({"731", "0000100", "Иванова Мария Петровна", "0000001", "Главный склад", "Доставить до пятницы",
                   "Коэффициент", "1,15", "Продажная"});
    for (int i = 1; i <= kLines; ++i)
      items.addRow({QString::number(1000 + i), QStringLiteral("Крем для рук, серия %1, 75 мл").arg(i), QString::number(i % 9 + 1),
                    "10,50", QStringLiteral("%1,50").arg(10 * (i % 9 + 1)), "99,99", QStringLiteral("%1,91").arg(99 * (i % 9 + 1))});
    report.setDataSet(QStringLiteral("ibqrOrders"), orders);
    report.setDataSet(QStringLiteral("ibqrItems"), items);
    report.setVariables([](const QString& name) {
      if (name == QLatin1String("OnPaySum")) return QStringLiteral("123456.78");
      return name == QLatin1String("Period") ? QStringLiteral("Март 2027 г.") : QString();
    });
  }
  TableReportData orders{{"ORDER_ID", "ORDER_CUST_ID", "ORDER_CUST_NAME", "ORDER_SENDER_ID", "ORDER_SENDER_NAME",
                          "ORDER_REMARK", "ORDER_TYPE_CP", "ORDER_AMOUNT_CP", "ORDER_PC"}};
  TableReportData items{{"ITEM_ARTICLE", "GOOD_NAME", "ITEM_QTY", "ITEM_SCORE", "ITEM_SCORE_SUM", "ITEM_PRICE",
                         "ITEM_PRICE_SUM"}};
  Report report{QStringLiteral("order-a4")};
};

// The same texts at the same places, written by hand: one font per text, no layout, no frames.
void writePlain(const RenderedDocument& doc, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(96);
  writer.setPageLayout(QPageLayout(QPageSize(doc.pageSize), doc.orientation, QMarginsF(0, 0, 0, 0)));
  QPainter painter(&writer);
  for (int i = 0; i < doc.pages.size(); ++i) {
    if (i > 0) writer.newPage();
    for (const RenderedItem& it : doc.pages[i].items) {
      if (it.kind != RenderedItem::Kind::Text || it.text.isEmpty()) continue;
      QFont font(installedFamily(it.font.family));
      font.setPointSizeF(it.font.size);
      font.setBold(it.font.bold);
      painter.setFont(font);
      painter.drawText(it.rect, int(it.align), it.text);
    }
  }
}

void BM_InvoiceA4Pdf1000Lines(benchmark::State& state) {
  Invoice invoice;
  QTemporaryDir dir;
  const QString reportPath = dir.filePath(QStringLiteral("report.pdf"));
  const QString plainPath = dir.filePath(QStringLiteral("plain.pdf"));
  const RenderedDocument doc = invoice.report.render();
  qint64 reportNs = 0, plainNs = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    invoice.report.writePdf(reportPath);
    const qint64 a = t.nsecsElapsed();
    writePlain(doc, plainPath);
    const qint64 b = t.nsecsElapsed() - a;
    reportNs += a;
    plainNs += b;
    state.SetIterationTime(double(a) / 1e9);
  }
  const double n = double(state.iterations());
  state.counters["pages"] = doc.pageCount();
  state.counters["report_ms"] = double(reportNs) / n / 1e6;
  state.counters["plain_ms"] = double(plainNs) / n / 1e6;
  state.counters["ratio"] = plainNs > 0 ? double(reportNs) / double(plainNs) : 0;
}
BENCHMARK(BM_InvoiceA4Pdf1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond);

// The layout alone (what the preview and the tests see), against the same plain writing.
void BM_InvoiceA4Layout1000Lines(benchmark::State& state) {
  Invoice invoice;
  for (auto _ : state) benchmark::DoNotOptimize(invoice.report.render());
}
BENCHMARK(BM_InvoiceA4Layout1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
