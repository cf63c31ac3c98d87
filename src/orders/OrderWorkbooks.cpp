/*
 * Lays out the two order workbooks on one sheet through the spreadsheet layer. Both share the
 * seven headings, the bordered line style, the totals row and a finishing step that fits the
 * columns, sets the margins and closes the book. writeInvoiceWorkbook writes each line's sums as
 * given and adds the amount to pay and the correction notes. writeConsolidatedWorkbook computes
 * the sums from quantity times score and price. A document without lines returns before any
 * Workbook is made.
 */
#include "orders/OrderWorkbooks.h"

#include <QLocale>

#include "spreadsheet/ExportSheet.h"
#include "spreadsheet/Workbook.h"

namespace tvx {

namespace {

using sheet::CellStyle;
using sheet::CellValue;
using sheet::HAlign;

// The table is seven columns wide. Every merged title and text row spans columns 1 to 7, and
// finish fits the same seven.
constexpr int kColumns = 7;
// The order here must match the values given to writeLine: article, name, quantity, score, score
// sum, price, price sum.
const QStringList kHeadings = {QStringLiteral("Артикул"), QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                               QStringLiteral("Баллы"),   QStringLiteral("Всего"),        QStringLiteral("Цена"),
                               QStringLiteral("Всего")};

// Every style built here carries the black border colour, whether or not its border flag is set.
CellStyle style(double size, bool bold, HAlign align = HAlign::General, bool border = false) {
  CellStyle s;
  s.fontSize = size;
  s.bold = bold;
  s.hAlign = align;
  s.border = border;
  s.borderColor = sheet::kBlack;
  return s;
}

// Every cell of an order's workbook is in the exports' font.
CellStyle baseStyle() {
  CellStyle s;
  s.fontName = QString::fromUtf8(sheet::kExportFontName);
  return s;
}

// A line of the table: the article centred, the name on the left, the figures on the right, thin
// black borders round every cell.
void writeLine(sheet::Workbook& book, int row, const QVector<CellValue>& values) {
  const CellStyle styles[kColumns] = {style(9, false, HAlign::Center, true), style(9, false, HAlign::Left, true),
                                      style(9, false, HAlign::Right, true),  style(9, false, HAlign::Right, true),
                                      style(9, false, HAlign::Right, true),  style(9, false, HAlign::Right, true),
                                      style(9, false, HAlign::Right, true)};
  // The values must come in heading order. writeRow gets the seven styles for the columns starting
  // at column 1.
  book.writeRow(row, 1, values, styles);
}

// The totals row: "Итого:" in column 3, the two totals over the merged pairs 4-5 and 6-7.
void writeTotals(sheet::Workbook& book, int row, const Decimal& scores, const Decimal& prices, double size) {
  // Columns 1 and 2 are written empty, in the row's bold style, before the label in column 3.
  book.writeRow(row, 1, QVector<CellValue>{CellValue(), CellValue()}, style(size, true));
  book.write(row, 3, QStringLiteral("Итого:"), style(size, true, HAlign::Right));
  book.merge(row, 4, row, 5, scores, style(size, true, HAlign::Center, true));
  book.merge(row, 6, row, 7, prices, style(size, true, HAlign::Center, true));
}

// What every workbook of an order ends with: the columns fitted to their texts and the exports'
// margins; then the file is written.
void finish(sheet::Workbook& book) {
  book.autoFitColumns(1, kColumns);
  book.setMargins(sheet::kExportMarginsPt);
  book.close();
}

}  // namespace

void writeInvoiceWorkbook(const InvoiceSheet& s, const QString& path) {
  const int n = int(s.lines.size());
  // Returning here means nothing is written to path.
  if (n == 0) return;
  sheet::Workbook book(path);
  book.setBaseStyle(baseStyle());
  sheet::putTitleRow(book, 1, kColumns,
                     QStringLiteral("Накладная № %1 / %2 от %3")
                         .arg(s.orderId)
                         .arg(s.custId, s.date.toString(QStringLiteral("dd.MM.yyyy"))),
                     sheet::TitleStyle::Title);
  book.merge(2, 1, 2, kColumns, QStringLiteral("Отчетный период: ") + s.periodName, style(0, false, HAlign::Right));
  const QString people[] = {QStringLiteral("Кому: (") + s.custId + QStringLiteral(") ") + s.custName,
                            QStringLiteral("Ответственный: ") + s.custResponsible,
                            QStringLiteral("От кого: (") + s.senderId + QStringLiteral(") ") + s.senderName,
                            QStringLiteral("Ответственный: ") + s.senderResponsible};
  // Rows 3 to 6 hold the recipient, its responsible person, the sender and its responsible person.
  // Row 7 stays empty above the heading row 8.
  for (int i = 0; i < 4; ++i) book.merge(3 + i, 1, 3 + i, kColumns, people[i], style(10, true));
  // the table, heading row included, in size 9
  sheet::putHeaderRow(book, 8, kHeadings, sheet::kBlack, 9);
  // The heading row repeats at the top of every printed page.
  book.setPrintTitleRows(8, 8);

  Decimal scores, prices;
  // Line i goes to row 9 + i, and the totals add the given sums. Example: 3 lines fill rows 9 to
  // 11, the totals go to row 12, the amount to pay to row 14, and the notes to rows 16 and 17.
  for (int i = 0; i < n; ++i) {
    const InvoiceLine& l = s.lines[i];
    writeLine(book, 9 + i, {l.article, l.name, l.qty, l.score, l.scoreSum, l.price, l.priceSum});
    scores += l.scoreSum;
    prices += l.priceSum;
  }
  writeTotals(book, n + 9, scores, prices, 10);
  book.merge(n + 11, 3, n + 11, 5, QStringLiteral("К оплате*:"), style(0, true, HAlign::Right));
  // The amount to pay is the caller's calcPrices, not the table's price total.
  book.merge(n + 11, 6, n + 11, 7, s.calcPrices, style(0, true, HAlign::Center, true));
  book.merge(n + 13, 1, n + 13, kColumns,
             QStringLiteral("* - тип коррекции цены: ") + s.typeCpText + QStringLiteral(", величина коррекции цены: ") +
                 s.amountCp.toString(2, QLocale()) + QStringLiteral("."),
             style(8, false));
  book.merge(n + 14, 1, n + 14, kColumns, QStringLiteral("Категория цен: ") + s.priceCategory, style(8, false));
  finish(book);
}

void writeConsolidatedWorkbook(const ConsolidatedSheet& s, const QString& path) {
  const int n = int(s.lines.size());
  if (n == 0) return;
  sheet::Workbook book(path);
  book.setBaseStyle(baseStyle());
  sheet::putTitleRow(book, 1, kColumns, QStringLiteral("Сводный заказ за период: ") + s.periodName,
                     sheet::TitleStyle::Title);
  book.merge(3, 1, 3, kColumns, QStringLiteral("Покупатель: ") + s.custLabel, style(12, true));
  sheet::putHeaderRow(book, 5, kHeadings, sheet::kBlack);
  book.setPrintTitleRows(5, 5);

  Decimal scores, prices;
  for (int i = 0; i < n; ++i) {
    const ConsolidatedLine& l = s.lines[i];
    // The sums are computed here at two decimals from the one-decimal quantity. Example: quantity
    // 2.5 at price 10.00 gives 25.00.
    const Decimal scoreSum = l.qty.mul(l.score, 2);
    const Decimal priceSum = l.qty.mul(l.price, 2);
    // The quantity column shows the quantity rescaled to no decimals. The sums above use the value
    // before rescaling.
    const qint64 wholeQty = l.qty.rescaled(0).units();
    writeLine(book, 6 + i, {l.article, l.name, wholeQty, l.score, scoreSum, l.price, priceSum});
    scores += scoreSum;
    prices += priceSum;
  }
  // The totals come right after the last line, at row n + 6. This document has no amount-to-pay or
  // note rows.
  writeTotals(book, n + 6, scores, prices, 0);
  finish(book);
}

}  // namespace tvx
