/*
 * Makes the monthly report. monthReport opens the dialog and, on each attempt, runs confirm and
 * then make. make checks the period and kind, recalculates the customer levels, then inside one
 * snapshot transaction writes either two text files (distributors and purchase lines) or two
 * workbooks (distributors and purchases per store), and if asked marks the period's orders as
 * sent, committing the transaction only after that marking succeeds. Files are written under
 * temporary names and take their final names after being written whole. Write failures arrive as
 * FileError or SheetError and are shown as a message, with make returning false.
 */
#include "reports/MonthReport.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "reports/TransferFile.h"
#include "spreadsheet/ExportSheet.h"
#include "spreadsheet/Workbook.h"
#include "util/SystemError.h"

namespace tvx {

namespace {

const QString kNoPeriod = QStringLiteral("Внимание! Не выбран отчетный период!");
const QString kNoKind = QStringLiteral("Внимание! Не выбран тип отчета!");
const QString kAskMark = QStringLiteral(
    "Вы уверены, что хотите пометить данные отчета как отправленные? Откат изменений не возможен!");
const QString kAskIgnoreSessions =
    QStringLiteral("Вы уверены, что хотите включить в отчет данные, помеченные как отправленные?");
const QString kAskGoOn = QStringLiteral("Формирование отчета может занять\rнесколько минут. Продолжить?");
// the text files' message has two blanks after "отчета", the workbooks' one
const QString kMarkedTextFiles = QStringLiteral("Данные отчета  отмечены как отправленные!");
const QString kMarkedWorkbooks = QStringLiteral("Данные отчета отмечены как отправленные!");
const QString kNotMarked = QStringLiteral("Произошла ошибка! Данные отчета не отмечены как отправленные!");
const QString kDone = QStringLiteral("Отчет успешно сформирован!");

// Distributor types: the newcomers and distributors are reported.
constexpr int kNewcomer = 1000;
constexpr int kDistributor = 1001;

// A file of the report that cannot be written: the system's words for why.
class FileError : public std::runtime_error {
 public:
  // what() carries the text as UTF-8, and make turns it back with fromStdString.
  explicit FileError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The file and why it could not be written, from the errno of the failed call when it left one.
[[noreturn]] void failed(const QString& path, int error, const QString& fallback) {
  // The message is "file not written", the native path, then the reason: the system text for a
  // nonzero errno, else the fallback.
  throw FileError(QStringLiteral("Файл не записан: ") + QDir::toNativeSeparators(path) + QStringLiteral("\rПричина: ") +
                  (error != 0 ? systemErrorText(error) : fallback));
}

// Opens a file to be written beside its final name and renamed over it only when committed.
void openSafely(QSaveFile& file) {
  // errno is cleared so that a value left by an earlier call is never reported as the reason.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) failed(file.fileName(), errno, file.errorString());
}

void put(QSaveFile& file, QByteArray& bytes) {
  errno = 0;
  // A short write counts as a failure just as a failed flush does.
  if (file.write(bytes) != bytes.size() || !file.flush()) failed(file.fileName(), errno, file.errorString());
  // The buffer is emptied so the next lines start a new chunk.
  bytes.clear();
}

void commit(QSaveFile& file) {
  errno = 0;
  // The rename to the final name happens here; before it the final file is left as it was.
  if (!file.commit()) failed(file.fileName(), errno, file.errorString());
}

// Buffered lines are written once the buffer reaches 1 MiB; the reserve of this plus 4096 bytes
// leaves room for the line that crosses it.
constexpr qsizetype kChunk = 1 << 20;

// The temporary name of a workbook beside its own: hidden, and the same on every run.
QString temporaryBeside(const QString& path) {
  const QFileInfo info(path);
  // For "/d/name" it gives "/d/.name.tmp": in the same directory, so the later rename stays within
  // it.
  return info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".tmp"));
}

// Temporary files, and the writer's partial files of them, removed when made and when left.
struct TemporaryFiles {
  QStringList paths;
  // Removing on construction clears what a killed run left; removing on destruction clears the
  // files whenever the scope ends, including by an exception; after a successful rename nothing
  // remains to remove.
  explicit TemporaryFiles(QStringList p) : paths(std::move(p)) { clear(); }
  ~TemporaryFiles() { clear(); }
  void clear() const {
    for (const QString& path : paths) {
      QFile::remove(path);
      QFile::remove(path + QStringLiteral(".part"));
    }
  }
};

void renameOver(const QString& from, const QString& to) {
  // The errno of the failed rename is the reason; there is no fallback text.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    failed(to, errno, QString());
}

}  // namespace

MonthReport::MonthReport(Core& core, Orders& orders, ReportDialogs& dialogs, printing::DocumentSink& sink)
    : core_(core), orders_(orders), dialogs_(dialogs), sink_(sink) {}

QString MonthReport::caption() { return QStringLiteral("Ежемесячный отчет"); }

// allColumns gives the 20 columns of workbook 1, in the order of kDistributorHeadings; otherwise
// only id, IS and name for the text file. NewDistributors takes only newcomers; RegisteredInPeriod
// takes both types registered between :FirstDate and :LastDate, which the caller must set; any
// other selection takes both types.
QString MonthReport::distributorsSql(int selection, bool allColumns) {
  QString sql = allColumns
                    ? QStringLiteral(
                          "select D.DISTR_ID, C.CUST_IS as DISTR_IS, D.DISTR_NAME, D.DISTR_BIRTHDAY, D.DISTR_SEX, "
                          "D.DISTR_PASSPORT_SN, D.DISTR_PASSPORT_ISSUE, D.DISTR_PASSPORT_DATE, D.DISTR_COUNTRY, "
                          "D.DISTR_POSTCODE, D.DISTR_PROVINCE, D.DISTR_REGION, D.DISTR_CITY, D.DISTR_ADDRESS, "
                          "D.DISTR_TELEPHONES, D.DISTR_EMAILS, C.CUST_TYPE as DISTR_TYPE, C.CUST_STORE_ID as "
                          "DISTR_STORE_ID, D.DISTR_REG_DATE, D.DISTR_REMARK")
                    : QStringLiteral("select D.DISTR_ID, C.CUST_IS as DISTR_IS, D.DISTR_NAME");
  sql += QStringLiteral(" from DISTRIBUTORS D, CUSTOMERS C");
  switch (selection) {
    case MonthReportValues::NewDistributors:
      sql += QStringLiteral(" where ((D.DISTR_ID = C.CUST_ID) and (C.CUST_TYPE = %1))").arg(kNewcomer);
      break;
    case MonthReportValues::RegisteredInPeriod:
      sql += QStringLiteral(" where ((D.DISTR_ID = C.CUST_ID) and (C.CUST_TYPE >= %1) and (C.CUST_TYPE <= %2)"
                            " and (D.DISTR_REG_DATE >= :FirstDate) and (D.DISTR_REG_DATE <= :LastDate))")
                 .arg(kNewcomer)
                 .arg(kDistributor);
      break;
    default:
      sql += QStringLiteral(" where ((D.DISTR_ID = C.CUST_ID) and (C.CUST_TYPE >= %1) and (C.CUST_TYPE <= %2))")
                 .arg(kNewcomer)
                 .arg(kDistributor);
  }
  // CUST_LEVEL is the value calcCustLevels has just recalculated.
  return sql + QStringLiteral(" order by C.CUST_LEVEL, D.DISTR_ID");
}

// Only items whose goods belong to a series of report type 0, in orders of :Period by newcomers or
// distributors, and unless ignoreSessions only orders with session id 0. The text variant sums
// quantity per customer and article; the workbook variant groups per store, customer and article,
// takes one name per group with max, and sums score times quantity.
QString MonthReport::purchasesSql(bool ignoreSessions, bool workbook) {
  const QString sessions = ignoreSessions ? QString() : QStringLiteral(" and (O.ORDER_SESSION_ID = 0)");
  const QString counted = QStringLiteral(
                              " and (I.ITEM_ARTICLE = G.GOOD_ARTICLE) and (G.GOOD_SERIE_ID = S.SERIE_ID) and "
                              "(S.SERIE_REPORT_TYPE = 0)") ;
  // Its closing parenthesis ends the "where ((" of both queries, so it must stay the last
  // condition.
  const QString ofPeriod = QStringLiteral(" and (O.ORDER_PERIOD = :Period) and (C.CUST_TYPE >= %1) and (C.CUST_TYPE <= %2))")
                               .arg(kNewcomer)
                               .arg(kDistributor);
  if (!workbook)
    // the text file needs no scores: the quantity is all it carries
    return QStringLiteral(
               "select C.CUST_ID, I.ITEM_ARTICLE, SUM(I.ITEM_QTY) as ITEM_QTY from CUSTOMERS C, ORDERS O, ITEMS I, "
               "GOODS G, SERIES S where ((C.CUST_ID = O.ORDER_CUST_ID) and (O.ORDER_ID = I.ITEM_ORDER_ID)") +
           sessions + counted + ofPeriod +
           QStringLiteral(" group by C.CUST_ID, I.ITEM_ARTICLE order by C.CUST_ID, I.ITEM_ARTICLE");
  return QStringLiteral(
             "select ST.STORE_ID, max(ST.STORE_NAME) as STORE_NAME, C.CUST_ID, max(D.DISTR_NAME) as CUST_NAME, "
             "I.ITEM_ARTICLE as ARTICLE, max(G.GOOD_NAME) as GOOD_NAME, SUM(I.ITEM_QTY) as ITEM_QTY, "
             "max(I.ITEM_SCORE) as ITEM_SCORE, SUM(I.ITEM_SCORE * I.ITEM_QTY) as ITEM_SUM_SCORE "
             "from CUSTOMERS C, DISTRIBUTORS D, STORES ST, ORDERS O, ITEMS I, GOODS G, SERIES S "
             "where ((O.ORDER_CUST_ID = C.CUST_ID) and (O.ORDER_CUST_ID = D.DISTR_ID) and "
             "(O.ORDER_SENDER_ID = ST.STORE_ID) and (O.ORDER_ID = I.ITEM_ORDER_ID)") +
         counted + sessions + ofPeriod +
         QStringLiteral(" group by ST.STORE_ID, C.CUST_ID, I.ITEM_ARTICLE order by ST.STORE_ID, C.CUST_ID, I.ITEM_ARTICLE");
}

// ------------------------------------------------------------------ the launcher

bool MonthReport::monthReport() {
  // Defaults: the current period and the home directory.
  MonthReportValues values;
  values.period = core_.curPeriod;
  values.directory = QDir::homePath();
  const QVector<QPair<int, QString>> periods = core_.readPeriods();
  // the questions and the report run from the open window, which stays as it was unless the
  // report is made
  return dialogs_.editMonthReport(values, periods, [this](MonthReportValues& v) {
    // Cleared on every attempt, so only a declined marking question in confirm sets it.
    v.focusMarkSent = false;
    return confirm(v) && make(v);
  });
}

// Up to three questions in order; the first not answered yes stops the attempt. A declined marking
// question also sets focusMarkSent.
bool MonthReport::confirm(MonthReportValues& values) {
  if (values.markSent && core_.showMessageDlg(caption(), kAskMark, kMsgQuestion) != mrYes) {
    values.focusMarkSent = true;
    return false;
  }
  if (values.ignoreSessions && core_.showMessageDlg(caption(), kAskIgnoreSessions, kMsgQuestion) != mrYes)
    return false;
  return core_.showMessageDlg(caption(), kAskGoOn, kMsgQuestion) == mrYes;
}

// Fills period only when the row exists; false leaves it untouched.
bool MonthReport::readPeriod(int id, Period& period) {
  return core_.reading<bool>(false, [&](fb::ProcedureCaller&) {
    fb::Statement q(core_.editTransaction(),
                    QStringLiteral("select PER_ID, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE from PERIODS where PER_ID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    q.execute();
    if (!q.hasRow()) return false;
    period.id = id;
    period.name = q.field(1).toString();
    period.first = q.field(2).toDate();
    period.last = q.field(3).toDate();
    return true;
  });
}

void MonthReport::calcCustLevels() {
  // in a short transaction of its own, so that the customers' rows are not held while the report
  // is written
  EditTransaction tr(core_);
  core_.callProc(QStringLiteral("SP_CALC_CUST_LEVEL"), [](fb::ProcedureCaller& sp) {
    sp.set(QStringLiteral("IP_FIRST"), 0);
    sp.set(QStringLiteral("IP_CUST_LEVEL"), 0);
    sp.set(QStringLiteral("IP_CUR_CUST_LEVEL"), 0);
  });
  // Committed before make opens its snapshot, so the snapshot sees the new levels.
  tr.commit();
}

bool MonthReport::make(const MonthReportValues& values) {
  // Cleared first, so a failed or unmarked run never reports an earlier marking.
  markedSent_ = false;
  Period period;
  // Period 0 is taken as none without a query.
  if (values.period == 0 || !readPeriod(values.period, period)) {
    core_.showMessageDlg(caption(), kNoPeriod, kMsgInfo);
    return false;
  }
  // Only the two known kinds are made; anything else is refused before any file is touched.
  if (values.kind != MonthReportValues::TextFiles && values.kind != MonthReportValues::Workbooks) {
    core_.showMessageDlg(caption(), kNoKind, kMsgInfo);
    return false;
  }
  try {
    calcCustLevels();
    // One snapshot for the files and the marking: an order another workstation saves meanwhile is
    // in neither, and one it changes makes the marking fail rather than mark what was not written.
    EditTransaction tr(core_, fb::Isolation::Snapshot);
    if (values.kind == MonthReportValues::TextFiles)
      writeTextFiles(values, period);
    else
      writeWorkbooks(values, period);
    // The marking runs in the same snapshot after the files are written. A false result or a
    // failed commit both count as not marked; the files stay written either way, and the message
    // and the final kDone still follow.
    if (values.markSent) {
      bool marked = orders_.markOrdersSent(period.id);
      if (marked) {
        try {
          tr.commit();
        } catch (const std::exception&) {
          marked = false;
        }
      }
      // The marking is already committed, so a failed refresh must not turn the run into a
      // failure.
      if (marked) ignoringErrors([&] { orders_.ordersRefresh(); });  // the sessions the grid shows
      markedSent_ = marked;
      core_.showMessageDlg(caption(),
                           !marked ? kNotMarked
                                   : values.kind == MonthReportValues::TextFiles ? kMarkedTextFiles : kMarkedWorkbooks,
                           kMsgInfo);
    }
  } catch (const sheet::SheetError& e) {
    // Caught before std::exception so the sheet's own user text is shown.
    core_.showMessageDlg(caption(), e.userText(), kMsgInfo);
    return false;
  } catch (const std::exception& e) {
    core_.showMessageDlg(caption(), QString::fromStdString(e.what()), kMsgInfo);
    return false;
  }
  // Shown also after the not-marked message; make returns true whenever writing succeeded.
  core_.showMessageDlg(caption(), kDone, kMsgInfo);
  return true;
}

// ------------------------------------------------------------------ the text files

void MonthReport::writeTextFiles(const MonthReportValues& values, const Period& period) {
  QString dir = values.directory;
  // A trailing slash is added so the file names can be appended directly.
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  // both are written under temporary names and take their own names only when both are whole
  QSaveFile distrs(dir + QLatin1String(kDistributorsFile));
  QSaveFile transfer(dir + QLatin1String(kTransferFile));
  // Both files are opened before any query, so an unwritable directory fails first.
  openSafely(distrs);
  openSafely(transfer);
  QByteArray bytes;
  bytes.reserve(kChunk + 4096);

  fb::Statement d(core_.editTransaction(), distributorsSql(values.selection, false));
  if (values.selection == MonthReportValues::RegisteredInPeriod) {
    d.setParam(QStringLiteral("FirstDate"), period.first);
    d.setParam(QStringLiteral("LastDate"), period.last);
  }
  d.open();
  while (d.next()) {
    // One line per distributor: id, IS and name.
    transfer::appendLine(bytes, {d.field(0).toString(), d.field(1).toString(), d.field(2).toString()});
    if (bytes.size() >= kChunk) put(distrs, bytes);
  }
  d.close();
  // Writes the rest below a chunk, even when empty.
  put(distrs, bytes);

  // The main store is written as the first and last field of each purchase line.
  const QString store = core_.settings.mainStoreId;
  fb::Statement p(core_.editTransaction(), purchasesSql(values.ignoreSessions, false));
  p.setParam(QStringLiteral("Period"), period.id);
  p.open();
  // running numbers the customers in query order from 1: rows for A, A, B get 1, 1, 2. Testing
  // running == 0 makes the first row start at 1 even if its id equals the empty lastCust.
  QString lastCust;
  int running = 0;
  while (p.next()) {
    const QString cust = p.field(0).toString();
    if (running == 0 || cust != lastCust) {
      ++running;
      lastCust = cust;
    }
    // Article and quantity are written as integers.
    transfer::appendLine(bytes, {store, cust, QString::number(p.field(1).toInt()), QString::number(p.field(2).toInt()),
                                 QString::number(running), store});
    if (bytes.size() >= kChunk) put(transfer, bytes);
  }
  p.close();
  put(transfer, bytes);
  // Reached only after every line of both files has been written and flushed.
  commit(distrs);
  commit(transfer);
}

// ------------------------------------------------------------------ the workbooks

namespace {

using sheet::CellStyle;
using sheet::CellValue;

const QStringList kDistributorHeadings = {
    QStringLiteral("Номер"),       QStringLiteral("Спонсор"),
    QStringLiteral("Фамилия, Имя, Отчество"), QStringLiteral("Дата рождения"),
    QStringLiteral("Пол"),         QStringLiteral("Паспорт"),
    QStringLiteral("Кем выдан"),   QStringLiteral("Когда выдан"),
    QStringLiteral("Страна"),      QStringLiteral("Почтовый индекс"),
    QStringLiteral("Субъект Федерации (СФ)"), QStringLiteral("Район СФ"),
    QStringLiteral("Населенный пункт"), QStringLiteral("Адрес"),
    QStringLiteral("Телефон(ы)"),  QStringLiteral("Адрес(а) эл.почты"),
    QStringLiteral("Тип"),         QStringLiteral("Доверенность"),
    QStringLiteral("Дата регистрации"), QStringLiteral("Примечание")};
const QStringList kPurchaseHeadings = {QStringLiteral("Номер"),  QStringLiteral("Фамилия, Имя, Отчество"),
                                       QStringLiteral("Артикул"), QStringLiteral("Наименование"),
                                       QStringLiteral("Кол-во"), QStringLiteral("Баллы"),
                                       QStringLiteral("Сумма баллов")};
// Matches the 20 headings and the 20 cells of each distributor row.
constexpr int kDistributorColumns = 20;
constexpr int kPurchaseColumns = 7;

// A null date gives an empty cell; otherwise dd.MM.yyyy text, so dates are stored as text.
QString dateText(const fb::Value& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy")); }

// Bordered in blue; used for every cell of a purchase block.
CellStyle blockStyle(sheet::HAlign h = sheet::HAlign::General, sheet::VAlign vAlign = sheet::VAlign::Bottom) {
  CellStyle s;
  s.border = true;
  s.borderColor = sheet::kBlue;
  s.hAlign = h;
  s.vAlign = vAlign;
  return s;
}

// One distributor's purchases at one store in workbook 2, written when the block is closed: its
// number and name beside its lines (merged downwards when there are several) and its total.
struct PurchaseBlock {
  struct Line {
    qint64 article = 0;
    QString goodName;
    qint64 qty = 0;
    Decimal score, sum;
  };
  QString storeId, custId, custName;
  QVector<Line> lines;
  Decimal total;

  // Writes the block from row `first`; returns the row of its "Итого:".
  int write(sheet::Workbook& wb, int first) const {
    // Example: first 10 with three lines gives last 12; id and name are merged over rows 10..12,
    // the lines fill 10, 11, 12 in columns 3..7, "Итого:" spans columns 1..6 of row 13 with the
    // total in 7, and 13 is returned. With one line last equals first and plain cells are written.
    const int last = first + int(lines.size()) - 1;
    if (last > first) {
      const CellStyle top = blockStyle(sheet::HAlign::General, sheet::VAlign::Top);
      wb.merge(first, 1, last, 1, custId, top);
      wb.merge(first, 2, last, 2, custName, top);
    } else {
      wb.write(first, 1, custId, blockStyle());
      wb.write(first, 2, custName, blockStyle());
    }
    const CellStyle cell = blockStyle();
    int row = first;
    for (const Line& l : lines) {
      const CellValue values[] = {CellValue(static_cast<long long>(l.article)), CellValue(l.goodName),
                                  CellValue(static_cast<long long>(l.qty)), CellValue(l.score), CellValue(l.sum)};
      wb.writeRow(row++, 3, values, cell);
    }
    wb.merge(row, 1, row, 6, QString::fromUtf8(sheet::kTotalsLabel), blockStyle(sheet::HAlign::Right));
    wb.write(row, 7, total, cell);
    return row;
  }
};

}  // namespace

void MonthReport::writeWorkbooks(const MonthReportValues& values, const Period& period) {
  // the purchases first: without any, no workbook is made at all
  QVector<PurchaseBlock> blocks;
  {
    fb::Statement p(core_.editTransaction(), purchasesSql(values.ignoreSessions, true));
    p.setParam(QStringLiteral("Period"), period.id);
    p.open();
    // A store's name is taken from the row that opens each of its blocks.
    QHash<QString, QString> storeNames;
    while (p.next()) {
      const QString store = p.field(0).toString(), cust = p.field(2).toString();
      // a block is one distributor at one store, whatever its total comes to
      if (blocks.isEmpty() || blocks.last().storeId != store || blocks.last().custId != cust) {
        PurchaseBlock b;
        b.storeId = store;
        b.custId = cust;
        b.custName = p.field(3).toString();
        blocks.push_back(b);
        storeNames.insert(store, p.field(1).toString());
      }
      PurchaseBlock& b = blocks.last();
      // Score and sum are read with two decimals; the block total is the sum of its lines' sums.
      PurchaseBlock::Line l{p.field(4).toInt(), p.field(5).toString(), p.field(6).toInt(), p.field(7).toDecimal(2),
                            p.field(8).toDecimal(2)};
      b.total += l.sum;
      b.lines.push_back(l);
    }
    p.close();
    // make still goes on to the marking and to kDone when there are no purchases.
    if (blocks.isEmpty()) return;

    // Both workbooks are written under temporary names beside their own and take their names only
    // when both are whole; the temporary names are fixed, so that what a killed run left behind is
    // simply replaced.
    const QString purchasesFinal = sink_.workbookPath(QStringLiteral("Отчет за ") + period.name);
    const QString distributorsFinal = sink_.workbookPath(QStringLiteral("Новые дистрибьюторы за ") + period.name);
    const QString purchasesPath = temporaryBeside(purchasesFinal);
    const QString distributorsPath = temporaryBeside(distributorsFinal);
    // Both temporary paths are cleared now and again when this scope ends.
    TemporaryFiles temporaries{{purchasesPath, distributorsPath}};

    // workbook 1: the distributors of the selection, every cell a text
    {
      sheet::Workbook wb(distributorsPath);
      CellStyle base;
      base.fontName = QString::fromUtf8(sheet::kExportFontName);
      wb.setBaseStyle(base);
      // Title in row 1 across the 20 columns, headings in row 3, data from row 4.
      sheet::putTitleRow(wb, 1, kDistributorColumns, QStringLiteral("Список новых дистрибьюторов за ") + period.name,
                         sheet::TitleStyle::Title);
      sheet::putHeaderRow(wb, 3, kDistributorHeadings);
      CellStyle data = blockStyle();
      data.fontSize = 9;
      fb::Statement d(core_.editTransaction(), distributorsSql(values.selection, true));
      if (values.selection == MonthReportValues::RegisteredInPeriod) {
        d.setParam(QStringLiteral("FirstDate"), period.first);
        d.setParam(QStringLiteral("LastDate"), period.last);
      }
      d.open();
      int row = 4;
      QVector<CellValue> cells(kDistributorColumns);
      while (d.next()) {
        const auto text = [&](const char* f) { return CellValue(d.field(QLatin1String(f)).toString()); };
        const fb::Value sex = d.field(QStringLiteral("DISTR_SEX"));
        const fb::Value type = d.field(QStringLiteral("DISTR_TYPE"));
        // A null sex gives no value to sexText and a null type looks up -1; the store column is
        // the main store when values.mainStore is set, else the customer's own store.
        cells = {text("DISTR_ID"), text("DISTR_IS"), text("DISTR_NAME"),
                 CellValue(dateText(d.field(QStringLiteral("DISTR_BIRTHDAY")))),
                 CellValue(sexText(sex.isNull() ? std::nullopt : std::optional<qint64>(sex.toInt()))),
                 text("DISTR_PASSPORT_SN"), text("DISTR_PASSPORT_ISSUE"),
                 CellValue(dateText(d.field(QStringLiteral("DISTR_PASSPORT_DATE")))), text("DISTR_COUNTRY"),
                 text("DISTR_POSTCODE"), text("DISTR_PROVINCE"), text("DISTR_REGION"), text("DISTR_CITY"),
                 text("DISTR_ADDRESS"), text("DISTR_TELEPHONES"), text("DISTR_EMAILS"),
                 CellValue(core_.codes.text(CodeList::DistrTypes,
                                            std::optional<qint64>(type.isNull() ? -1 : type.toInt()))),
                 values.mainStore ? CellValue(core_.settings.mainStoreId) : text("DISTR_STORE_ID"),
                 CellValue(dateText(d.field(QStringLiteral("DISTR_REG_DATE")))), text("DISTR_REMARK")};
        wb.writeRow(row++, 1, cells, data);
      }
      d.close();
      wb.autoFitColumns(1, kDistributorColumns);
      // The headings row is repeated on every printed page.
      wb.setPrintTitleRows(3, 3);
      wb.setMargins(sheet::kExportMarginsPt);
      wb.close();
    }

    // workbook 2: the purchases per store, a block per distributor with its total
    {
      sheet::Workbook wb(purchasesPath);
      sheet::putTitleRow(wb, 1, kPurchaseColumns, QStringLiteral("Отчет за ") + period.name, sheet::TitleStyle::Title);
      // Example: row 2 becomes 3 for the first store's title, 5 for its headings and 6 for its
      // first block; a two-line block ends with "Итого:" in row 8, so the next starts at 10, and a
      // new store would take title 11, headings 13 and block 14.
      int row = 2;
      QString store;
      bool anyStore = false;
      for (const PurchaseBlock& b : blocks) {
        // anyStore makes the first block open a store section even if its store id is empty.
        if (!anyStore || b.storeId != store) {
          anyStore = true;
          store = b.storeId;
          row += 1;
          sheet::putTitleRow(wb, row, kPurchaseColumns,
                             QStringLiteral("Отчет склада (") + store + QStringLiteral(") ") + storeNames.value(store),
                             sheet::TitleStyle::Title);
          row += 2;
          sheet::putHeaderRow(wb, row, kPurchaseHeadings);
          row += 1;
        }
        row = b.write(wb, row) + 2;
      }
      wb.autoFitColumns(1, kPurchaseColumns);
      wb.setMargins(sheet::kExportMarginsPt);
      wb.close();
    }
    // Renamed only after both workbooks are closed, the distributors first.
    renameOver(distributorsPath, distributorsFinal);
    renameOver(purchasesPath, purchasesFinal);
    // shown only when both are written
    if (!sink_.openWorkbook(distributorsFinal) || !sink_.openWorkbook(purchasesFinal))
      throw std::runtime_error(sheet::kStartErrorText);
  }
}

}  // namespace tvx
