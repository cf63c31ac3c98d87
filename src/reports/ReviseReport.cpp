// The reconciliation report: the lines of a store against the grantee made on the server, or the
// balances of every store of a type against it, with print and export.
#include "reports/ReviseReport.h"

#include <QLocale>

#include "util/Words.h"

namespace tvx {

namespace {

// Shown instead of the lines whenever filling the reconciliation throws.
const QString kFailure = QStringLiteral("Произошла ошибка! Сверка не сформирована.");
// Only stored columns of REP_REVISE are listed. REP_REVISE_PERIOD_NAME, which the grid shows, is
// added as a computed field in prepareQuery.
const QString kLineColumns = QStringLiteral(
    "REP_REVISE_OC, REP_REVISE_DATE, REP_REVISE_DOC_ID, REP_REVISE_PERIOD, REP_REVISE_ORDER_SUM, "
    "REP_REVISE_EXPENSE_SUM, REP_REVISE_PAYMENT_SUM, REP_REVISE_REMARK, REP_REVISE_CR_DATE, REP_REVISE_CR_TIME, "
    "REP_REVISE_CR_OC, REP_REVISE_ED_DATE, REP_REVISE_ED_TIME, REP_REVISE_ED_OC");
// Sorting by period first keeps each period's lines together, then by date and document number
// within it.
const QString kLineOrder = QStringLiteral(" order by REP_REVISE_PERIOD, REP_REVISE_DATE, REP_REVISE_DOC_ID");

// The constant inputs of the lines procedure: orders of this type are left out; finance types of
// expenses and payments.
constexpr int kWithoutOrderType = 2;
constexpr int kExpenseType = 1;
constexpr int kPaymentType = 0;

// Field names are taken as Latin-1 and titles as UTF-8, because the titles are Cyrillic literals.
ColumnDef col(const char* field, const char* title, int width, Display display = Display::Text) {
  return ColumnDef{QLatin1String(field), QString::fromUtf8(title), width, display};
}

// A null server value becomes a default Decimal; any other value is read with 2 decimals.
Decimal decimalOf(const fb::Value& v) { return v.isNull() ? Decimal() : v.toDecimal(2); }

// Formats a date as two-digit day and month and a four-digit year, followed by " г.", for the
// period text.
QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" г."); }

}  // namespace

// Copies the inputs into public fields that can be changed before a selection. periodName is
// looked up here from inputs.period, and both dates start at today.
ReviseReport::ReviseReport(Core& core, Catalogue& catalogue, Participants& participants,
                           printing::DocumentSink& sink, const ReviseInputs& inputs)
    : ReportModel(core, catalogue, sink), participants_(participants), inputs_(inputs) {
  granteeId = inputs.granteeId;
  currency = inputs.currency;
  period = inputs.period;
  periodName = core.periodName(inputs.period);
  pc = inputs.pc;
  firstDate = lastDate = QDate::currentDate();
}

// storeTypeCondition's cases follow this list's positions: 1 ("Склады") gives CUST_TYPE 3, 3
// ("Поставщики") gives types 1 and 2, and 8 ("Все склады") adds no condition. Position 0 falls to
// the default case, types 3 and 4.
QStringList ReviseReport::storeTypeNames() {
  return {QStringLiteral("Склады и буферные склады"), QStringLiteral("Склады"), QStringLiteral("Буферные склады"),
          QStringLiteral("Поставщики"), QStringLiteral("Поставщики (цена поставки)"),
          QStringLiteral("Поставщики (цена продажи)"), QStringLiteral("Удаленные склады"),
          QStringLiteral("Служебные склады"), QStringLiteral("Все склады")};
}

QStringList ReviseReport::productTypeNames() {
  return {QStringLiteral("Только сетевая продукция"), QStringLiteral("Только не сетевая продукция"),
          QStringLiteral("Вся продукция")};
}

QString ReviseReport::caption() const {
  if (inputs_.allStores) return QStringLiteral("Сверка с несколькими складами");
  return QStringLiteral("Сверка склада (") + inputs_.storeId + QStringLiteral(") ") + inputs_.storeName;
}

// Each mode has its own column set. The store set shows the computed period name rather than the
// raw REP_REVISE_PERIOD number.
QVector<ColumnDef> ReviseReport::columns() const {
  if (inputs_.allStores)
    return {col("REP_AR_STORE_ID", " Номер ", 80), col("REP_AR_STORE_NAME", " Название ", 250),
            col("REP_AR_CUR_BALANCE", " Текущее сальдо ", 120, Display::Money),
            col("REP_AR_BALANCE", " Сальдо за все периоды ", 150, Display::Money),
            col("REP_AR_SUM_RESERVES", " Сумма остатков ", 120, Display::Money)};
  return {col("REP_REVISE_DATE", "Дата", 75, Display::Date),
          col("REP_REVISE_DOC_ID", "Номер", 60, Display::Number),
          col("REP_REVISE_PERIOD_NAME", "Период", 105),
          col("REP_REVISE_ORDER_SUM", "Сумма заказов", 100, Display::Money),
          col("REP_REVISE_EXPENSE_SUM", "Сумма расходов", 100, Display::Money),
          col("REP_REVISE_PAYMENT_SUM", "Сумма оплат", 100, Display::Money),
          col("REP_REVISE_REMARK", "Примечание", 250),
          col("REP_REVISE_OC", "Владел.", 50),
          col("REP_REVISE_CR_DATE", "Дата созд.", 75, Display::Date),
          col("REP_REVISE_CR_TIME", "время", 60, Display::Time),
          col("REP_REVISE_CR_OC", "Опер.", 50),
          col("REP_REVISE_ED_DATE", "Дата ред.", 75, Display::Date),
          col("REP_REVISE_ED_TIME", "время", 60, Display::Time),
          col("REP_REVISE_ED_OC", "Опер.", 50)};
}

// The text is appended after "where (REP_REVISE_OC = :OC)". periodMode 1 filters by both dates and
// the period, 2 by the period only, and any other value by the dates only. With allPeriods there
// is no filter.
QString ReviseReport::lineFilter() const {
  if (allPeriods) return QString();
  switch (periodMode) {
    case 1: return QStringLiteral(" and (REP_REVISE_DATE >= :FIRST_DATE) and (REP_REVISE_DATE <= :LAST_DATE)"
                                  " and (REP_REVISE_PERIOD = :PERIOD)");
    case 2: return QStringLiteral(" and (REP_REVISE_PERIOD = :PERIOD)");
    default: return QStringLiteral(" and (REP_REVISE_DATE >= :FIRST_DATE) and (REP_REVISE_DATE <= :LAST_DATE)");
  }
}

// lineFilter decides which of FIRST_DATE, LAST_DATE and PERIOD appear, so each is set only when
// the statement has it. OC is always in the text.
void ReviseReport::setFilterParams(fb::Statement& st) const {
  st.setParam(QStringLiteral("OC"), core().curOC);
  if (st.hasParam(QStringLiteral("FIRST_DATE"))) st.setParam(QStringLiteral("FIRST_DATE"), firstDate);
  if (st.hasParam(QStringLiteral("LAST_DATE"))) st.setParam(QStringLiteral("LAST_DATE"), lastDate);
  if (st.hasParam(QStringLiteral("PERIOD"))) st.setParam(QStringLiteral("PERIOD"), period);
}

QString ReviseReport::storeTypeCondition() const {
  switch (storeType) {
    case 1: return QStringLiteral(" and (C.CUST_TYPE = 3)");
    case 2: return QStringLiteral(" and (C.CUST_TYPE = 4)");
    case 3: return QStringLiteral(" and ((C.CUST_TYPE = 1) or (C.CUST_TYPE = 2))");
    case 4: return QStringLiteral(" and (C.CUST_TYPE = 1)");
    case 5: return QStringLiteral(" and (C.CUST_TYPE = 2)");
    case 6: return QStringLiteral(" and (C.CUST_TYPE = 5)");
    case 7: return QStringLiteral(" and (C.CUST_TYPE = 6)");
    case 8: return QString();
    default: return QStringLiteral(" and ((C.CUST_TYPE = 3) or (C.CUST_TYPE = 4))");
  }
}

// Runs SP_CREATE_REP_REVISE for one store against granteeId in the chosen currency and reads its
// order, expense and payment totals.
ReviseReport::StoreBalances ReviseReport::buildStore(const QString& storeId) {
  fb::ProcedureCaller& sp = *core().procedure();
  sp.prepare(QStringLiteral("SP_CREATE_REP_REVISE"));
  sp.set(QStringLiteral("IP_OC"), core().curOC);
  sp.set(QStringLiteral("IP_STORE_ID"), storeId);
  sp.set(QStringLiteral("IP_GRANTEE_ID"), granteeId);
  sp.set(QStringLiteral("IP_CURRENCY"), currency);
  sp.set(QStringLiteral("IP_WITHOUT_ORDER_TYPE"), kWithoutOrderType);
  sp.set(QStringLiteral("IP_EXPENSE_ID"), kExpenseType);
  sp.set(QStringLiteral("IP_PAYMENT_ID"), kPaymentType);
  sp.execute();
  StoreBalances b;
  b.orders = decimalOf(sp.out(QStringLiteral("OP_ORDER_SUM")));
  b.expenses = decimalOf(sp.out(QStringLiteral("OP_EXPENSE_SUM")));
  b.payments = decimalOf(sp.out(QStringLiteral("OP_PAYMENT_SUM")));
  // The balance comes from the procedure's unfiltered totals, for example payments 500 − orders
  // 300 − expenses 150 = 50. The filtered sums below replace only the three totals, never this
  // balance.
  b.balance = b.payments - b.orders - b.expenses;
  // The procedure caller is shared through core().procedure(), so it is closed before
  // fillAllStores prepares it again for SP_CALC_SUM_RESERVES.
  sp.close();
  // over all periods every line is listed, and the sums of the listed lines are those of the lines
  if (allPeriods) return b;
  // the sums of the listed lines, exact on the server
  fb::Statement sums(core().editTransaction(),
                     QStringLiteral("select coalesce(sum(REP_REVISE_ORDER_SUM), 0), coalesce(sum(REP_REVISE_EXPENSE_SUM), 0), "
                                    "coalesce(sum(REP_REVISE_PAYMENT_SUM), 0) from REP_REVISE where (REP_REVISE_OC = :OC)") +
                         lineFilter());
  // The same filter and parameters as the grid's query, so these sums match the lines the user
  // sees.
  setFilterParams(sums);
  sums.execute();
  b.orders = decimalOf(sums.field(0));
  b.expenses = decimalOf(sums.field(1));
  b.payments = decimalOf(sums.field(2));
  return b;
}

void ReviseReport::fillAllStores() {
  // Both tables are emptied for this operator first, so rows of an earlier selection do not mix
  // with the new ones.
  core().callProc(QStringLiteral("SP_CLEAR_REP_REVISE"), [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_OC"), core().curOC); });
  core().callProc(QStringLiteral("SP_CLEAR_REP_ALL_REVISE"),
                  [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_OC"), core().curOC); });
  QStringList stores;
  {
    // All ids are read into a list and the cursor closed before any per-store procedure runs.
    fb::Statement q(core().editTransaction(),
                    QStringLiteral("select S.STORE_ID from STORES S, CUSTOMERS C where ((S.STORE_ID = C.CUST_ID)") +
                        storeTypeCondition() + QStringLiteral(") order by S.STORE_ID"));
    q.open();
    while (q.next()) stores << q.field(0).toString();
    q.close();
  }
  // Maps the product type to the procedure's serie type: 0 gives 0, 1 gives 1, 2 gives -1, and any
  // other value gives 0.
  const int serieReportType = productType == 1 ? 1 : productType == 2 ? -1 : 0;
  for (const QString& store : stores) {
    // The grantee is never reconciled against itself, matching the refusal in prepareQuery for a
    // single store.
    if (store == granteeId) continue;
    const StoreBalances b = buildStore(store);
    fb::ProcedureCaller& sp = *core().procedure();
    sp.prepare(QStringLiteral("SP_CALC_SUM_RESERVES"));
    sp.set(QStringLiteral("IP_STORE_ID"), store);
    sp.set(QStringLiteral("IP_SERIE_REPORT_TYPE"), serieReportType);
    sp.set(QStringLiteral("IP_PC"), pc);
    sp.execute();
    // A null OP_SUM_PRICE becomes a default Decimal through decimalOf.
    const Decimal reserves = decimalOf(sp.out(QStringLiteral("OP_SUM_PRICE")));
    sp.close();
    core().callProc(QStringLiteral("SP_INSERT_REP_ALL_REVISE"), [&](fb::ProcedureCaller& p) {
      p.set(QStringLiteral("IP_REP_AR_OC"), core().curOC);
      p.set(QStringLiteral("IP_REP_AR_STORE_ID"), store);
      // All three stored amounts are rescaled to 2 decimals.
      p.set(QStringLiteral("IP_REP_AR_CUR_BALANCE"), b.current().rescaled(2));
      p.set(QStringLiteral("IP_REP_AR_BALANCE"), b.balance.rescaled(2));
      p.set(QStringLiteral("IP_REP_AR_SUM_RESERVES"), reserves.rescaled(2));
    });
  }
}

// Every total and flag is reset before anything can fail or return early, so an empty result never
// carries figures from an earlier selection.
void ReviseReport::prepareQuery(ListDataSet& query) {
  curBalance.reset();
  balance.reset();
  orderSum = expenseSum = paymentSum = Decimal();
  refusedSameStore = false;
  // A query with no rows whose one column is named after the mode's first column, used for both
  // refusal and failure.
  const QString nothing = inputs_.allStores
                              ? QStringLiteral("select cast(null as varchar(10)) as REP_AR_STORE_ID from RDB$DATABASE where 1 = 0")
                              : QStringLiteral("select cast(null as date) as REP_REVISE_DATE from RDB$DATABASE where 1 = 0");
  // The flag records the refusal; nothing is filled and no savepoint is taken.
  if (!inputs_.allStores && inputs_.storeId == granteeId) {
    refusedSameStore = true;
    query.setSql(nothing);
    core().showMessageDlg(caption(), QStringLiteral("Получатель не может совпадать с текущим складом!"), kMsgInfo);
    return;
  }
  // a failure takes back every line this selection made, so that nothing stale is shown
  fb::Statement(core().editTransaction(), QStringLiteral("savepoint REVISE_FILL")).execute();
  try {
    if (inputs_.allStores) {
      fillAllStores();
    } else {
      const StoreBalances b = buildStore(inputs_.storeId);
      orderSum = b.orders;
      expenseSum = b.expenses;
      paymentSum = b.payments;
      curBalance = b.current();
      balance = b.balance;
    }
    // On success the savepoint is released, so the filled rows stay in the edit transaction for
    // the query below.
    fb::Statement(core().editTransaction(), QStringLiteral("release savepoint REVISE_FILL")).execute();
  } catch (const std::exception&) {
    // A throw may leave the shared procedure caller open in mid-call, so it is closed before the
    // rollback.
    if (core().procedure()) core().procedure()->close();
    // Errors from the rollback itself are swallowed, so the failure message below is still shown.
    ignoringErrors([&] {
      fb::Statement(core().editTransaction(), QStringLiteral("rollback to savepoint REVISE_FILL")).execute();
    });
    curBalance.reset();
    balance.reset();
    orderSum = expenseSum = paymentSum = Decimal();
    query.setSql(nothing);
    core().showMessageDlg(caption(), kFailure, kMsgInfo);
    return;
  }
  // Clearing first means a switch to all-stores mode drops the period-name field, and a repeated
  // store selection does not add it twice.
  query.clearComputedFields();
  if (inputs_.allStores) {
    query.setSql(QStringLiteral(
        "select R.REP_AR_STORE_ID, S.STORE_NAME as REP_AR_STORE_NAME, R.REP_AR_CUR_BALANCE, R.REP_AR_BALANCE, "
        "R.REP_AR_SUM_RESERVES from REP_ALL_REVISE R, STORES S where ((R.REP_AR_OC = :OC) and "
        "(R.REP_AR_STORE_ID = S.STORE_ID)) order by R.REP_AR_STORE_ID"));
  } else {
    query.setSql(QStringLiteral("select ") + kLineColumns + QStringLiteral(" from REP_REVISE where (REP_REVISE_OC = :OC)") +
                 lineFilter() + kLineOrder);
    // the period's name from the periods the program knows, the number itself for one it does not
    query.addComputedField(QStringLiteral("REP_REVISE_PERIOD_NAME"), [this](const ListDataSet& ds, const QVector<fb::Value>& row) {
      // Reads REP_REVISE_PERIOD by name from the row, so the computed field does not depend on the
      // column's position.
      const fb::Value p = row.value(ds.fieldIndex(QStringLiteral("REP_REVISE_PERIOD")));
      if (p.isNull()) return fb::Value();
      const QString name = core().periodName(int(p.toInt()));
      return fb::Value(name.isEmpty() ? QString::number(p.toInt()) : name);
    });
    // All three are set whatever the filter is; lineFilter's text decides which of them the query
    // uses.
    query.setParam(QStringLiteral("FIRST_DATE"), firstDate);
    query.setParam(QStringLiteral("LAST_DATE"), lastDate);
    query.setParam(QStringLiteral("PERIOD"), period);
  }
  query.setParam(QStringLiteral("OC"), core().curOC);
}

QString ReviseReport::form() const { return inputs_.allStores ? QStringLiteral("all-revise") : QStringLiteral("revise"); }

QString ReviseReport::dataSetName() const {
  return inputs_.allStores ? QStringLiteral("ibqrAllRevise") : QStringLiteral("ibqrRevise");
}

// For example, periodMode 2 gives "Сверка за " and the period name, and allPeriods ignores the
// dates entirely.
QString ReviseReport::periodText() const {
  if (allPeriods) return QStringLiteral("За все периоды");
  const QString dates =
      QStringLiteral("Сверка за период с ") + dateText(firstDate) + QStringLiteral(" по ") + dateText(lastDate);
  switch (periodMode) {
    case 1: return dates + QStringLiteral(", и отчетный период ") + periodName;
    case 2: return QStringLiteral("Сверка за ") + periodName;
    default: return dates;
  }
}

// Fills the print form's variables by name; an unknown name gives an empty string.
QString ReviseReport::variable(const QString& name) {
  const QLocale locale;
  if (name == QLatin1String("RusDate")) return words::dateInWords(QDate::currentDate());
  if (name == QLatin1String("Period")) return periodText();
  if (name == QLatin1String("StoreID")) return inputs_.storeId;
  if (name == QLatin1String("StoreName")) return inputs_.storeName;
  if (name == QLatin1String("GranteeID")) return granteeId;
  if (name == QLatin1String("GranteeName")) return participants_.custGetName(granteeId);
  if (name == QLatin1String("CurCurrency")) return core().currencyName(fb::Value(qint64(currency)));
  if (name == QLatin1String("PricesCategory")) return displayContext().priceCategoryName(fb::Value(qint64(pc)));
  // In all-stores mode, and after a refusal or failure, curBalance and balance stay empty, so both
  // saldo variables print as empty text.
  if (name == QLatin1String("CurSaldo")) return curBalance ? curBalance->toString(2, locale) : QString();
  if (name == QLatin1String("Saldo")) return balance ? balance->toString(2, locale) : QString();
  return QString();
}

QString ReviseReport::exportName() const {
  return inputs_.allStores ? QStringLiteral("Сверка с несколькими складами")
                           : QStringLiteral("Сверка склада ") + inputs_.storeId;
}

// Codes 1–7 read store-line fields and 8–12 read all-stores fields; these are the codes used in
// exportLayout's column lists. Any other code gives an empty cell.
sheet::CellValue ReviseReport::cell(int record, int code) {
  switch (code) {
    case 1: return valueCell(record, QStringLiteral("REP_REVISE_DATE"));
    case 2: return valueCell(record, QStringLiteral("REP_REVISE_DOC_ID"));
    case 3: return valueCell(record, QStringLiteral("REP_REVISE_PERIOD"));
    case 4: return valueCell(record, QStringLiteral("REP_REVISE_ORDER_SUM"));
    case 5: return valueCell(record, QStringLiteral("REP_REVISE_EXPENSE_SUM"));
    case 6: return valueCell(record, QStringLiteral("REP_REVISE_PAYMENT_SUM"));
    case 7: return valueCell(record, QStringLiteral("REP_REVISE_REMARK"));
    case 8: return valueCell(record, QStringLiteral("REP_AR_STORE_ID"));
    case 9: return valueCell(record, QStringLiteral("REP_AR_STORE_NAME"));
    case 10: return valueCell(record, QStringLiteral("REP_AR_CUR_BALANCE"));
    case 11: return valueCell(record, QStringLiteral("REP_AR_BALANCE"));
    case 12: return valueCell(record, QStringLiteral("REP_AR_SUM_RESERVES"));
    default: return {};
  }
}

sheet::ReportExport ReviseReport::exportLayout() {
  using sheet::HAlign;
  sheet::ReportExport e;
  const QString grantee = QStringLiteral("(") + granteeId + QStringLiteral(") ") + participants_.custGetName(granteeId);
  e.titleStyle = sheet::TitleStyle::TwoWayLarge;
  e.subtitle = QStringLiteral("Валюта: ") + core().currencyName(fb::Value(qint64(currency)));
  e.subtitleStyle = sheet::TitleStyle::TwoWaySmall;
  e.verticalAlign = sheet::VAlign::Center;
  // Both modes share the totals label column and the totals rows; only the title and columns below
  // depend on the mode.
  e.totalsLabelColumn = 2;
  e.totals = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  if (inputs_.allStores) {
    e.title = QStringLiteral("Сверка склада ") + grantee + QStringLiteral(" с другими складами");
    e.columns = {{QStringLiteral("Номер"), 8, HAlign::Center},
                 {QStringLiteral("Название"), 9, HAlign::Left},
                 {QStringLiteral("Сальдо"), 10, HAlign::Right},
                 {QStringLiteral("Сальдо за все периоды"), 11, HAlign::Right},
                 {QStringLiteral("Сумма остатков"), 12, HAlign::Right}};
    return e;
  }
  e.title = QStringLiteral("Сверка склада (") + inputs_.storeId + QStringLiteral(") ") + inputs_.storeName +
            QStringLiteral(" со складом ") + grantee;
  e.columns = {{QStringLiteral("Дата"), 1},   {QStringLiteral("Номер"), 2},   {QStringLiteral("Заказы"), 4},
               {QStringLiteral("Расходы"), 5}, {QStringLiteral("Оплаты"), 6}, {QStringLiteral("Примечание"), 7}};
  // The saldo values are captured by value, with a default Decimal for a missing one, so the extra
  // lines do not depend on the report's later state.
  const Decimal cur = curBalance.value_or(Decimal());
  const Decimal all = balance.value_or(Decimal());
  e.extraLines = [cur, all](sheet::Workbook& wb, int row) {
    sheet::CellStyle s;
    s.bold = true;
    s.hAlign = sheet::HAlign::Right;
    // The two saldo lines go bold and right-aligned in sheet column 6, in the row passed in and
    // the row after it.
    wb.write(row, 6, QStringLiteral("Сальдо: ") + words::sqlNumber(cur), s);
    wb.write(row + 1, 6, QStringLiteral("Сальдо за все периоды: ") + words::sqlNumber(all), s);
  };
  return e;
}

}  // namespace tvx
