// src/reports, the reports subsystem: the report window every report of the program shares and
// the report model behind it (query, printed form, export), the reports themselves and the
// operations that open them. It includes src/data, src/util, src/ui, src/printing,
// src/spreadsheet and the public headers of the subsystems below it.
//
// This file: the distributor information.
#include "reports/DistrInfoReport.h"

#include <QDate>

#include "data/fb/ProcedureBatch.h"
#include "util/SponsorTree.h"
#include "util/Words.h"

namespace tvx {

namespace {

// The REP_TREE columns in the order columns() lists them; prepareQuery adds the operator's where
// clause and the tree order.
const QString kTreeSelect = QStringLiteral(
    "select REP_TREE_OC, REP_TREE_GLOBAL_ID, REP_TREE_LEVEL, REP_TREE_ID, REP_TREE_IS, REP_TREE_NAME, "
    "REP_TREE_TELEPHONES, REP_TREE_EMAILS, REP_TREE_TYPE, REP_TREE_STORE_ID, REP_TREE_SUM_SCORES, "
    "REP_TREE_SUM_PRICES from REP_TREE");

}  // namespace

DistrInfoReport::DistrInfoReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink, DistrInfoInputs inputs)
    : ReportModel(core, catalogue, sink), inputs_(std::move(inputs)) {}

// Eleven columns whose order matches the field table in cell() and the titles in exportLayout();
// only the number and the two sums are right-aligned.
QVector<ColumnDef> DistrInfoReport::columns() const {
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  return {
      {"REP_TREE_GLOBAL_ID", QStringLiteral(" № "), 50, Display::Number, CodeList::StoreTypes, right},
      {"REP_TREE_LEVEL", QStringLiteral(" Уровень "), 60, Display::TreeLevel},
      {"REP_TREE_ID", QStringLiteral(" Номер "), 70},
      {"REP_TREE_IS", QStringLiteral(" Спонсор "), 70},
      {"REP_TREE_NAME", QStringLiteral(" Фамилия, имя, отчество "), 220},
      {"REP_TREE_TELEPHONES", QStringLiteral(" Телефон(ы) "), 120},
      {"REP_TREE_EMAILS", QStringLiteral(" Адрес(а) эл.почты "), 120},
      {"REP_TREE_TYPE", QStringLiteral(" Статус "), 90, Display::CustType},
      {"REP_TREE_STORE_ID", QStringLiteral(" Довер. "), 70},
      {"REP_TREE_SUM_SCORES", QStringLiteral(" Сумма баллов "), 90, Display::Money, CodeList::StoreTypes, right},
      {"REP_TREE_SUM_PRICES", QStringLiteral(" Сумма закупок "), 90, Display::Money, CodeList::StoreTypes, right},
  };
}

namespace {

// Scores and purchase sum of a customer in a period, on the editing transaction; throws on error.
QPair<Decimal, Decimal> calcPv(Core& core, const QString& id, int period) {
  // The procedure caller is the one core() shares. It is closed here after both outputs are read
  // as two-place decimals, and the callers close it themselves when a step throws before that.
  fb::ProcedureCaller& sp = *core.procedure();
  sp.prepare(QStringLiteral("SP_CALC_CUST_PV"));
  sp.set(QStringLiteral("IP_CUST_ID"), id);
  sp.set(QStringLiteral("IP_PERIOD"), period);
  sp.execute();
  const QPair<Decimal, Decimal> out{sp.out(QStringLiteral("OP_SUM_SCORES")).toDecimal(2),
                                    sp.out(QStringLiteral("OP_SUM_PRICES")).toDecimal(2)};
  sp.close();
  return out;
}

}  // namespace

// Returns nullopt at once when core() has no procedure caller; a std::exception from the call also
// becomes nullopt instead of reaching the window.
std::optional<QPair<Decimal, Decimal>> DistrInfoReport::personalVolume() {
  if (!core().procedure()) return std::nullopt;
  try {
    JoinedTransaction tr(core());  // never committed: only what it started is rolled back
    return calcPv(core(), inputs_.id, inputs_.period);
  } catch (const std::exception&) {
    core().procedure()->close();
    return std::nullopt;
  }
}

// The first-level ids are read into a list and that statement is closed before any procedure runs,
// then calcPv is asked for each id. One failing member turns the whole answer into nullopt rather
// than a partial count.
std::optional<int> DistrInfoReport::activeFirstLevel() {
  if (!core().procedure()) return std::nullopt;
  try {
    JoinedTransaction tr(core());
    QStringList members;
    {
      // a customer who names itself as sponsor is no member of its own first level
      fb::Statement q(core().editTransaction(),
                      QStringLiteral("select CUST_ID from CUSTOMERS where (CUST_IS = :ID) and (CUST_ID <> :ID) "
                                     "order by CUST_ID"));
      q.setParam(QStringLiteral("ID"), inputs_.id);
      q.open();
      while (q.next()) members << q.field(0).toString();
      q.close();
    }
    int active = 0;
    for (const QString& m : members) {
      const auto [scores, prices] = calcPv(core(), m, inputs_.period);
      // A member counts when either sum is above zero: scores 0 with purchases 150.00 counts, both
      // 0 does not.
      if (scores > Decimal() || prices > Decimal()) ++active;
    }
    return active;
  } catch (const std::exception&) {
    core().procedure()->close();
    return std::nullopt;
  }
}

// built_ is cleared first, so a failed build leaves printTree and exportTree refusing to run. The
// query is closed before the operator's old lines are cleared.
int DistrInfoReport::buildTree(const std::function<void(int, int)>& progress) {
  built_ = false;
  beginWork();
  try {
    query().close();
    core().callProc(QStringLiteral("SP_CLEAR_REP_TREE"),
                    [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_OC"), core().curOC); });
    // Every customer's sponsor link is read in one statement, and the walk from inputs_.id is done
    // in memory.
    QVector<SponsorLink> links;
    {
      fb::Statement q(core().editTransaction(), QStringLiteral("select CUST_ID, CUST_IS from CUSTOMERS"));
      q.open();
      while (q.next()) links.append({q.field(0).toString(), q.field(1).toString()});
      q.close();
    }
    const QVector<TreeMember> tree = downlineInTreeOrder(links, inputs_.id);
    // With no downline, total is 0, the loop does not run and no division by total takes place.
    const int total = int(tree.size());
    // the lines go to the server a batch at a time; the server completes each from the customer
    // and its orders of the period
    fb::ProcedureBatch lines(core().editTransaction(), QStringLiteral("SP_INSERT_REP_TREE"),
                             {QStringLiteral("VARCHAR(6)"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER"),
                              QStringLiteral("VARCHAR(10)"), QStringLiteral("NUMERIC(18,2)"),
                              QStringLiteral("NUMERIC(18,2)"), QStringLiteral("INTEGER")});
    const fb::Value oc{core().curOC}, zero{Decimal()}, period{inputs_.period};
    int percent = -1;
    for (int p = 0; p < total; ++p) {
      // The position p goes into REP_TREE_GLOBAL_ID, which prepareQuery orders by, so the grid
      // keeps tree order; both sums are sent as zero.
      lines.add({oc, fb::Value(p), fb::Value(tree[p].level), fb::Value(tree[p].id), zero, zero, period});
      // Computed in 64 bits so that (p + 1) * 100 cannot overflow. With total 250: p 0 gives 0,
      // which is reported because percent starts at -1; p 1 gives 0 again and is skipped; p 2
      // gives 1 and is reported.
      const int now = int((qint64(p) + 1) * 100 / total);
      if (progress && (now != percent || p + 1 == total)) {
        // On the last line the batch is flushed before the final report, so progress(total, total)
        // comes only after every line has gone to the server.
        if (p + 1 == total) lines.flush();
        progress(p + 1, total);
      }
      percent = now;
    }
    lines.flush();
    // select() reopens the query on the new lines; built_ is set only once that succeeds.
    select();
    built_ = true;
    return total;
  } catch (...) {
    // Any exception closes the shared procedure caller, abandons the work begun above and is
    // rethrown, so built_ stays false.
    if (core().procedure()) core().procedure()->close();
    abandonWork();
    throw;
  }
}

// Only stores the values; they take effect at the next printTree or exportTree.
void DistrInfoReport::setFilter(int maxLevel, const Decimal& minVolume) {
  maxLevel_ = maxLevel;
  minVolume_ = minVolume;
}

void DistrInfoReport::prepareQuery(ListDataSet& query) {
  query.setSql(kTreeSelect + QStringLiteral("\nwhere (REP_TREE_OC = :OC)\n order by REP_TREE_OC, REP_TREE_GLOBAL_ID"));
  query.setParam(QStringLiteral("OC"), core().curOC);
}

// Returns false without running when no tree was built. Example with maxLevel 2 and minVolume 10:
// a level 3 line is dropped, a level 1 line with 5 scores is dropped, and a level 2 line with 10
// scores is kept.
template <class F>
bool DistrInfoReport::filtered(F&& run) {
  if (!built_) return false;
  // the filter picks from the lines already read: the built tree is not read again
  ListDataSet& q = query();
  const int level = q.fieldIndex(QStringLiteral("REP_TREE_LEVEL"));
  const int scores = q.fieldIndex(QStringLiteral("REP_TREE_SUM_SCORES"));
  QVector<int> rows;
  const int n = q.isOpen() ? q.recordCount() : 0;
  for (int r = 0; r < n; ++r) {
    const fb::Value l = q.value(r, level);
    const fb::Value v = q.value(r, scores);
    // The level test is skipped only at kAllLevels or above; while it applies, a line with no
    // level is dropped.
    if (maxLevel_ < kAllLevels && (l.isNull() || l.toInt() > maxLevel_)) continue;
    // A line with no scores is dropped even when minVolume_ is zero.
    if (v.isNull() || v.toDecimal(2) < minVolume_) continue;
    rows.append(r);
  }
  pickRecords(std::move(rows));
  bool done = false;
  // pickAll() runs on both paths, so the query shows every record again whether the run returns or
  // throws.
  try {
    done = run();
  } catch (...) {
    pickAll();
    throw;
  }
  pickAll();
  return done;
}

bool DistrInfoReport::printTree() {
  return filtered([this] { return print(); });
}

bool DistrInfoReport::exportTree() {
  return filtered([this] { return exportToExcel(); });
}

// Values the printed form asks for by name; any other name gets an empty string.
QString DistrInfoReport::variable(const QString& name) {
  if (name == QLatin1String("RusDate")) return words::dateInWords(QDate::currentDate());
  if (name == QLatin1String("CustID")) return inputs_.id;
  if (name == QLatin1String("CustName")) return inputs_.name;
  if (name == QLatin1String("PeriodName")) return core().periodName(inputs_.period);
  return QString();
}

sheet::ReportExport DistrInfoReport::exportLayout() {
  sheet::ReportExport e;
  e.title = QStringLiteral("Отчет о работе стурктуры дистрибьютора: (") + inputs_.id + QStringLiteral(") ") +
            inputs_.name;
  e.subtitle = QStringLiteral("Период: ") + core().periodName(inputs_.period);
  const char* titles[] = {"№", "Уровень", "Номер", "Спонсор", "Фамилия, Имя, Отчество", "Телефон(ы)",
                          "Адрес(а) эл. почты", "Статус", "Склад", "Баллы", "Сумма"};
  // Codes 1 to 11 are the codes cell() maps to the REP_TREE fields. The totals go in columns 10
  // and 11, the scores and the purchase sums, with their label in column 9.
  for (int i = 0; i < 11; ++i) e.columns.append({QString::fromUtf8(titles[i]), i + 1});
  e.totalsLabelColumn = 9;
  e.totals = {{10, 0, 0}, {11, 0, 0}};
  e.printTitleRow = 2;
  return e;
}

sheet::CellValue DistrInfoReport::cell(int record, int code) {
  static const char* const fields[] = {"REP_TREE_GLOBAL_ID", "REP_TREE_LEVEL", "REP_TREE_ID",      "REP_TREE_IS",
                                       "REP_TREE_NAME",      "REP_TREE_TELEPHONES", "REP_TREE_EMAILS", "REP_TREE_TYPE",
                                       "REP_TREE_STORE_ID",  "REP_TREE_SUM_SCORES", "REP_TREE_SUM_PRICES"};
  if (code < 1 || code > 11) return {};
  const QString field = QLatin1String(fields[code - 1]);
  // Code 8, the status, is written as the text of the same CustType rule the grid uses. The other
  // codes from 3 to 9 go as strings, and codes 1, 2, 10 and 11 go through valueCell.
  if (code == 8) {
    const DisplayContext ctx = displayContext();
    const fb::Value v = query().value(record, field);
    ColumnDef rule{field, QString(), 0, Display::CustType};
    return v.isNull() ? sheet::CellValue() : sheet::CellValue(displayText(v, rule, ctx));
  }
  if (code >= 3 && code <= 9) {
    const fb::Value v = query().value(record, field);
    return v.isNull() ? sheet::CellValue() : sheet::CellValue(v.toString());
  }
  return valueCell(record, field);
}

}  // namespace tvx
