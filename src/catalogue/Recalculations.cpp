// The catalogue's bulk recalculations: sale prices from supply prices, and the stock balances of
// every store from the orders; and the check of those balances against the orders.
#include "catalogue/Catalogue.h"

namespace tvx {

namespace {

const QString kSecondQuestion =
    QStringLiteral("Внимание! Откат изменений невозможен!\rВы уверены что хотите продолжить?");
const QString kFailure = QStringLiteral("Произошла ошибка! Изменения не сохранены!");

// The second, irreversibility warning is shown only after a Yes to the first question; both must
// be answered Yes.
bool askedTwice(Core& core, const QString& caption, const QString& question) {
  return core.showMessageDlg(caption, question, kMsgQuestion) == mrYes &&
         core.showMessageDlg(caption, kSecondQuestion, kMsgQuestion) == mrYes;
}

// The coefficient as a number in SQL: '.' whatever the locale, no trailing zeros ("1.25", "1.3",
// "2").
QString coefficientText(const Decimal& k) {
  // Zeros are trimmed only when there is a '.', so "20" keeps its zero, while "1.250" becomes
  // "1.25" and "2.00" becomes "2." and then "2".
  QString text = k.toString();
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// Runs `work` in one editing transaction and says how it ended.
bool recalculate(Core& core, const QString& caption, const QString& success, const QStringList& tables,
                 const std::function<void()>& work) {
  // Any std::exception from the work or the commit shows the failure message and returns false
  // without committing. Statistics are recomputed and success is reported only after a commit.
  try {
    EditTransaction tr(core);
    work();
    tr.commit();
  } catch (const std::exception&) {
    core.showMessageDlg(caption, kFailure, kMsgInfo);
    return false;
  }
  core.recomputeStatistics(tables);
  core.showMessageDlg(caption, success, kMsgInfo);
  return true;
}

}  // namespace

bool Catalogue::recalcSalePrice() {
  const QString caption = QStringLiteral("Перерасчет цены продажи продукции");
  if (!askedTwice(core_, caption,
                  QStringLiteral("Перерасчитать цену продажи продукции?\rЦену поставки умножить на кооффициент "
                                 "продажи.")))
    return false;
  const Decimal k = core_.settings.markupSale;
  if (k.isNegative() || k.isZero()) {  // a setting that could not be read would zero every price
    core_.showMessageDlg(caption, kFailure, kMsgInfo);
    return false;
  }
  return recalculate(core_, caption, QStringLiteral("Перерасчет цены продажи успешно завершен!"), {QStringLiteral("GOODS")}, [&] {
    // The coefficient is written into the statement text, so a markup of 1.3 gives
    // "GOOD_SUPLLY_PRICE * 1.3". One statement updates every row of GOODS.
    fb::Statement st(core_.editTransaction(),
                     QStringLiteral("update GOODS set GOOD_PRICE = GOOD_SUPLLY_PRICE * ") + coefficientText(k));
    st.execute();
  });
}

bool Catalogue::recalcReserves() {
  const QString caption = QStringLiteral("Перерасчет остатков продукции");
  if (!askedTwice(core_, caption, QStringLiteral("Перерасчитать остатки продукции на всех складах?"))) return false;
  return recalculate(core_, caption, QStringLiteral("Перерасчет остатков успешно завершен!"), {QStringLiteral("RESERVES")},
                     [&] { core_.callProc(QStringLiteral("SP_RECALC_RESERVES")); });
}

// Uses the editing transaction's attachment, but checkStock reads in a separate transaction of its
// own.
std::vector<StockDifference> Catalogue::checkStock() { return checkStock(core_.editTransaction().attachment()); }

// The snapshot isolation gives all rows of the procedure one consistent view. Each row becomes the
// store id, article, stored quantity and quantity by order history, and the transaction is
// committed once they are read.
std::vector<StockDifference> Catalogue::checkStock(fb::Attachment& att) {
  fb::Transaction snapshot(att, true);
  snapshot.start(fb::Isolation::Snapshot);
  fb::Statement q(snapshot, QStringLiteral("select OP_STORE_ID, OP_ARTICLE, OP_STORED_QTY, OP_HISTORY_QTY "
                                           "from SP_CHECK_STOCK"));
  std::vector<StockDifference> out;
  q.open();
  while (q.next())
    out.push_back({q.field(0).toString(), int(q.field(1).toInt()), q.field(2).toInt(), q.field(3).toInt()});
  q.close();
  snapshot.commit();
  return out;
}

QString Catalogue::stockDifferenceText(const StockDifference& d) {
  return QStringLiteral("Склад %1, артикул %2: остаток %3, по заказам %4")
      .arg(d.storeId)
      .arg(d.article)
      .arg(d.stored)
      .arg(d.history);
}

// Returns -1 when the check failed, 0 when everything matches, otherwise the number of mismatches,
// which are listed in the log under a header carrying that count.
int Catalogue::checkStockShow() {
  const QString caption = QStringLiteral("Проверка остатков продукции");
  std::vector<StockDifference> differences;
  try {
    differences = checkStock();
  } catch (const std::exception&) {
    core_.showMessageDlg(caption, QStringLiteral("Произошла ошибка! Остатки не проверены."), kMsgInfo);
    return -1;
  }
  if (differences.empty()) {
    core_.showMessageDlg(caption, QStringLiteral("Остатки сходятся с историей заказов."), kMsgInfo);
    return 0;
  }
  QStringList log{QStringLiteral("Остатки не сходятся с историей заказов (%1):").arg(differences.size())};
  for (const StockDifference& d : differences) log << stockDifferenceText(d);
  core_.seam().showLog(log);
  return int(differences.size());
}

}  // namespace tvx
