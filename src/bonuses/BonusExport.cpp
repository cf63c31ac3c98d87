// The pay-out sheets of the bonuses: a distributor's bonuses over all periods, a store's bonuses of
// the current period, and every store's of the current period in one block per store, each with
// the columns the recipient dates and signs and the totals.
#include <span>
#include <stdexcept>

#include "bonuses/Bonuses.h"
#include "spreadsheet/ExportSheet.h"
#include "spreadsheet/Workbook.h"

namespace tvx {

namespace {

using sheet::CellStyle;
using sheet::CellValue;
using sheet::HAlign;

// The seven column captions of the store layout; they match the seven values putStoreBlock writes
// per row and the seven columns the title rows span.
const QStringList kStoreHeader = {QStringLiteral("Номер"), QStringLiteral("ФИО"),     QStringLiteral("Бонус"),
                                  QStringLiteral("Курс"),  QStringLiteral("На руки"), QStringLiteral("Дата"),
                                  QStringLiteral("Роспись")};
// The font size of every data and totals cell in each of the three layouts.
constexpr double kDataFontSize = 9;
// Widths of the date and signature columns, and of every column of the distributor's sheet.
constexpr double kSignatureWidth = 12;
constexpr double kDistributorWidth = 20;

// Every data cell gets a black border at the data font size, and only the alignment differs from
// column to column.
CellStyle dataStyle(HAlign align) {
  return {.fontSize = kDataFontSize, .hAlign = align, .border = true, .borderColor = sheet::kBlack};
}

// One store's rows in the store layout, from `row` on: number, name, bonus, rate, on hand, and the
// empty date and signature cells; then the totals row. Returns the totals row.
template <class Rows>
int putStoreBlock(sheet::Workbook& wb, int row, const Rows& rows) {
  // One style per column, in the order of the values at each row: the number centred, the name
  // left, the bonus, rate and on-hand sums right, and the empty date and signature cells general.
  const CellStyle styles[] = {dataStyle(HAlign::Center), dataStyle(HAlign::Left),  dataStyle(HAlign::Right),
                              dataStyle(HAlign::Right),  dataStyle(HAlign::Right), dataStyle(HAlign::General),
                              dataStyle(HAlign::General)};
  // Running totals of the bonus and on-hand columns; the rate column gets no sum, only an empty
  // bordered cell in the totals row.
  Decimal bonus, onHand;
  for (const auto& r : rows) {
    const CellValue values[] = {r.distrId, r.distrName, r.bonus, r.amountCb, r.onHand, CellValue(), CellValue()};
    // Each data row starts in column 1 and `row` moves past it, so after the loop `row` is the
    // first row below the data and becomes the totals row.
    wb.writeRow(row++, 1, values, styles);
    bonus += r.bonus;
    onHand += r.onHand;
  }
  const CellStyle label{.fontSize = kDataFontSize, .bold = true, .hAlign = HAlign::Right};
  CellStyle total = label;
  total.border = true;
  total.borderColor = sheet::kBlack;
  // The label sits unbordered under the name column and the sums sit under their own columns. For
  // example, a block started at row 5 with three bonuses fills rows 5 to 7, and its totals go in
  // row 8, which is returned.
  wb.write(row, 2, QString::fromUtf8(sheet::kTotalsLabel), label);
  wb.write(row, 3, bonus, total);
  wb.write(row, 4, CellValue(), total);
  wb.write(row, 5, onHand, total);
  return row;
}

}  // namespace

// The layout follows the list's mode: with all stores shown, the whole current period; for a
// customer of type 1000 or above, that distributor's bonuses; otherwise the current customer's
// store sheet. The workbook is written first and then opened for the user.
bool Bonuses::bonusExport() {
  const QString caption = QStringLiteral("Экспортирование бонусов");
  // With no open list or no rows there is nothing to export; the user is told and the result is
  // false.
  if (!bonuses_.isOpen() || bonuses_.recordCount() == 0) {
    core_.showMessageDlg(caption, QStringLiteral("Список бонусов пуст!"), kMsgInfo);
    return false;
  }
  const QString cust = participants_.currentCustId();
  const int period = core_.curPeriod;
  const QString path = sink_.workbookPath(QStringLiteral("Бонусы"));
  if (bonusShowAll) writeAllStoresSheet(path, period);
  else if (participants_.custGetType(cust) >= 1000) writeDistributorSheet(path, cust);
  else writeStoreSheet(path, cust, period);
  // A workbook that cannot be opened is reported by throwing, not by returning false.
  if (!sink_.openWorkbook(path)) throw std::runtime_error(sheet::kStartErrorText);
  return true;
}

// The rows come from the open list as it stands, in its order. The current customer's own query is
// not used here.
void Bonuses::writeStoreSheet(const QString& path, const QString& custId, int period) {
  std::vector<Row> rows;
  for (int i = 0; i < bonuses_.recordCount(); ++i) {
    Row r;
    r.distrId = bonuses_.value(i, QStringLiteral("BNS_DISTR_ID")).toString();
    r.distrName = bonuses_.value(i, QStringLiteral("BNS_DISTR_NAME")).toString();
    r.bonus = bonuses_.value(i, QStringLiteral("BNS_BONUS")).toDecimal(2);
    r.amountCb = bonuses_.value(i, QStringLiteral("BNS_AMOUNT_CB")).toDecimal(2);
    r.onHand = bonuses_.value(i, QStringLiteral("BNS_BONUS_ON_HAND")).toDecimal(2);
    rows.push_back(r);
  }
  // Rows 1 and 2 hold the store and period titles, row 3 stays empty, row 4 holds the header and
  // the data start in row 5.
  sheet::Workbook wb(path);
  wb.setBaseStyle({.fontName = QString::fromUtf8(sheet::kExportFontName)});
  sheet::putTitleRow(wb, 1, 7, QStringLiteral("(") + custId + QStringLiteral(") ") + participants_.custGetName(custId),
                     sheet::TitleStyle::Title);
  sheet::putTitleRow(wb, 2, 7, QStringLiteral("Бонусы за период: ") + core_.periodName(period), sheet::TitleStyle::Title);
  sheet::putHeaderRow(wb, 4, kStoreHeader, sheet::kBlack);
  // The header row is repeated at the top of every printed page.
  wb.setPrintTitleRows(4, 4);
  putStoreBlock(wb, 5, rows);
  wb.autoFitColumns(1, 7);
  // This runs after the auto fit, so the empty date and signature columns keep a fixed width
  // instead of the fitted one.
  wb.setColumnWidth(6, 7, kSignatureWidth);
  wb.setMargins(sheet::kExportMarginsPt);
  wb.close();
}

// The four columns are period, bonus, rate and on hand, read from the open list, one row per list
// row. The totals label takes column 1 because there is no name column.
void Bonuses::writeDistributorSheet(const QString& path, const QString& custId) {
  sheet::Workbook wb(path);
  wb.setBaseStyle({.fontName = QString::fromUtf8(sheet::kExportFontName)});
  sheet::putTitleRow(wb, 1, 4, QStringLiteral("(") + custId + QStringLiteral(") ") + participants_.custGetName(custId),
                     sheet::TitleStyle::Title);
  sheet::putHeaderRow(wb, 4, {QStringLiteral("Период"), QStringLiteral("Бонус"), QStringLiteral("Курс"),
                              QStringLiteral("На руки")},
                      sheet::kBlack);
  wb.setPrintTitleRows(4, 4);
  const CellStyle styles[] = {dataStyle(HAlign::Left), dataStyle(HAlign::Right), dataStyle(HAlign::Right),
                              dataStyle(HAlign::Right)};
  Decimal bonus, onHand;
  int row = 5;
  for (int i = 0; i < bonuses_.recordCount(); ++i) {
    const Decimal b = bonuses_.value(i, QStringLiteral("BNS_BONUS")).toDecimal(2);
    const Decimal h = bonuses_.value(i, QStringLiteral("BNS_BONUS_ON_HAND")).toDecimal(2);
    const CellValue values[] = {bonuses_.value(i, QStringLiteral("BNS_PERIOD_NAME")).toString(), b,
                                bonuses_.value(i, QStringLiteral("BNS_AMOUNT_CB")).toDecimal(2), h};
    wb.writeRow(row++, 1, values, styles);
    bonus += b;
    onHand += h;
  }
  const CellStyle label{.fontSize = kDataFontSize, .bold = true, .hAlign = HAlign::Right};
  CellStyle total = label;
  total.border = true;
  total.borderColor = sheet::kBlack;
  wb.write(row, 1, QString::fromUtf8(sheet::kTotalsLabel), label);
  wb.write(row, 2, bonus, total);
  wb.write(row, 3, CellValue(), total);
  wb.write(row, 4, onHand, total);
  // All four columns get the same fixed width; this layout has no auto fit.
  wb.setColumnWidth(1, 4, kDistributorWidth);
  wb.setMargins(sheet::kExportMarginsPt);
  wb.close();
}

// The all-stores sheet reads its own query instead of the open list, so it covers the whole period
// whatever the list shows.
void Bonuses::writeAllStoresSheet(const QString& path, int period) {
  // every bonus of the period, store by store in number order, each store's in name order: the
  // rows the list shows for each store
  QVector<Row> rows;
  {
    // The transaction's scope ends before the workbook is written, so the data are read first and
    // the file is built afterwards.
    JoinedTransaction tr(core_);  // read only; never committed
    rows = readRows(QStringLiteral("select BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, "
                                   "BNS_AMOUNT_CB, BNS_BONUS_ON_HAND, BNS_STORE_ID from BONUSES where BNS_PERIOD_ID = :P "
                                   "order by BNS_STORE_ID, BNS_DISTR_NAME, BNS_DISTR_ID"),
                    {{QStringLiteral("P"), period}});
  }
  sheet::Workbook wb(path);
  wb.setBaseStyle({.fontName = QString::fromUtf8(sheet::kExportFontName)});
  sheet::putTitleRow(wb, 1, 7, QStringLiteral("Бонусы за период: ") + core_.periodName(period), sheet::TitleStyle::Title);
  int r = 3;
  // The rows are ordered by store, so each store's rows are contiguous; `last` stops at the first
  // row of the next store or at the end.
  for (qsizetype first = 0; first < rows.size();) {
    qsizetype last = first;
    while (last < rows.size() && rows[last].storeId == rows[first].storeId) ++last;
    const QString store = rows[first].storeId;
    sheet::putTitleRow(wb, r, 7, QStringLiteral("(") + store + QStringLiteral(") ") + participants_.custGetName(store),
                       sheet::TitleStyle::Title);
    sheet::putHeaderRow(wb, r + 1, kStoreHeader, sheet::kBlack);
    // The block gets a view of the store's slice of `rows`; the same template serves the vector of
    // the store sheet.
    putStoreBlock(wb, r + 2, std::span<const Row>(rows.constData() + first, size_t(last - first)));
    // Each block takes a title, a header, n data rows and a totals row, with two empty rows after
    // it. For example, a store at r = 3 with two bonuses has its title in row 3, header in 4, data
    // in 5 and 6 and totals in 7, and the next store's title goes in row 10.
    r += int(last - first) + 5;
    first = last;
  }
  wb.autoFitColumns(1, 7);
  wb.setColumnWidth(6, 7, kSignatureWidth);
  wb.setMargins(sheet::kExportMarginsPt);
  wb.close();
}

}  // namespace tvx
