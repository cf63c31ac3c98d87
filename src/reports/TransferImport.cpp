/*
 * Imports a store's transfer file as orders. importFile reads the file, then, in one edit
 * transaction, clears the operator's rows in TEMP_TRANSFER and loads the readable lines into them.
 * It then looks for unknown stores, distributors and articles and for sales above the stock, and
 * shows a log of what it found. Unknown references stop the import; other errors can be accepted
 * after two confirmations. summarize gives the order count and sales key, mayImportAgain checks
 * that key against TRANSFER_IMPORTS, createOrders makes the orders on the server, and record
 * stores the import before the commit.
 */
#include "reports/TransferImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <QFileInfo>
#include <QSet>

#include "reports/TransferFile.h"
#include "util/SystemError.h"

namespace tvx {

namespace {

const QString kFileTitle = QStringLiteral("Импортировать отчет склада из текстового файла");
const QString kFileFilter = QStringLiteral("Текстовый файл (*.txt *.TXT *.Txt)");
const QString kFileName = QStringLiteral("transfer.txt");
const QString kCancelled = QStringLiteral(
    "Действие отменено! Для импортирования отчета необходимо указать файл, который его содержит (по умолчанию "
    "transfer.txt).");
const QString kErrorsFound = QStringLiteral("При импортировании отчета выявлены следующие ошибки:");
const QString kSerious =
    QStringLiteral("Отчет содержит серьезные ошибки!\rИсправьте их и попробуйте импортировать отчет снова.");
const QString kAskImport =
    QStringLiteral("Отчет содержит ошибки.\rИмпортировать не смотря на это?\rВнимание! Откат изменений невозможен!");
const QString kAskSure = QStringLiteral("Вы уверены?");
const QString kImported = QStringLiteral("Отчет успешно импортирован!");
const QString kFailed = QStringLiteral("Произошла ошибка вставки записи в базу данных.\rОтчет не был импортирован!");

// Lines loaded into the work rows by one statement.
constexpr int kBlock = 64;

// A line is quoted in the log as it stands, up to this many characters.
constexpr int kQuotedLineLength = 250;

QString quoted(const QString& line) {
  QString t = line.size() <= kQuotedLineLength ? line : line.left(kQuotedLineLength) + QStringLiteral("…");
  // a NUL byte (a file in UTF-16, say) shows as a sign of its own rather than ending the text
  t.replace(QChar(0), QChar(0x2400));
  return t;
}

}  // namespace

TransferImport::TransferImport(Core& core, Orders& orders, ReportDialogs& dialogs)
    : core_(core), orderList_(orders), dialogs_(dialogs) {}

QString TransferImport::caption() { return QStringLiteral("Импортирование отчета склада"); }

// The log and the order count are reset here too, because a cancel returns before importFile
// resets them.
bool TransferImport::importTransfer() {
  log_.clear();
  orders_ = 0;
  const QString path = dialogs_.chooseTransferFile(kFileTitle, kFileFilter, kFileName);
  if (path.isEmpty()) {
    core_.showMessageDlg(caption(), kCancelled, kMsgInfo);
    return false;
  }
  // the period the orders go into, chosen in the open: the current one is only proposed
  QVector<PeriodChoice> periods;
  for (const auto& [id, name] : core_.readPeriods()) periods.append({id, name});
  Options options;
  // A period of 0 or below ends the import without a message. The chosen period goes through
  // Options, and confirm makes importFile ask before it creates orders.
  options.period = core_.seam().selectPeriod(periods, core_.curPeriod);
  if (options.period <= 0) return false;
  options.confirm = true;
  return importFile(path, options);
}

// Without options, the import uses the current period and asks no question before creating orders.
bool TransferImport::importFile(const QString& path) { return importFile(path, Options{}); }

bool TransferImport::importFile(const QString& path, const Options& options) {
  log_.clear();
  orders_ = 0;
  // A period of 0 or below in the options means the current period. A period without a name is
  // treated as not found.
  period_ = options.period > 0 ? options.period : core_.curPeriod;
  if (core_.periodName(period_).isEmpty()) {
    core_.showMessageDlg(caption(), QStringLiteral("Период не найден!"), kMsgInfo);
    return false;
  }
  QFile file(path);
  // errno is cleared so that only a failure of this open is reported through systemErrorText. If
  // the open fails without setting errno, Qt's own error text is shown.
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    const int error = errno;
    core_.showMessageDlg(caption(),
                         QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                             (error ? systemErrorText(error) : file.errorString()),
                         kMsgInfo);
    return false;
  }
  QByteArray bytes = file.readAll();
  file.close();
  const QString oc = core_.curOC;
  try {
    // The work rows are never committed: they are loaded, checked, turned into orders and removed
    // in this one transaction, so two workstations with the same operator code cannot mix theirs.
    EditTransaction tr(core_, fb::Isolation::ReadCommitted, fb::Work::Bulk);
    // The operator's rows are cleared first, so the checks and the sales key below see only this
    // file's lines.
    core_.callProc(QStringLiteral("SP_CLEAR_TEMP_TRANSFER"),
                   [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_TT_OC"), oc); });
    bool errors = false;
    // Returns false only for a file with no lines, and leaves the transaction without a commit.
    if (!loadLines(path, bytes, errors)) return false;
    bytes.clear();
    const bool serious = checkReferences();
    // checkStock comes first in the expression, so it runs even when errors or serious is already
    // true, and the log gets both kinds of message.
    errors = checkStock() || errors || serious;
    if (errors) {
      log_.prepend(kErrorsFound);
      core_.seam().showLog(log_);
      // Unknown stores, distributors or articles always end the import. Unreadable lines, refused
      // lines and sales above the stock can be accepted after two yes answers.
      if (serious) {
        core_.showMessageDlg(caption(), kSerious, kMsgInfo);
        return false;
      }
      if (core_.showMessageDlg(caption(), kAskImport, kMsgQuestion) != mrYes ||
          core_.showMessageDlg(caption(), kAskSure, kMsgQuestion) != mrYes)
        return false;
    }
    const Summary summary = summarize();
    // With no rows there are no orders, so the repeat check and the question are skipped.
    if (summary.orders > 0) {
      if (!mayImportAgain(summary, options.repeat)) return false;
      if (options.confirm &&
          core_.showMessageDlg(caption(),
                               QStringLiteral("Будет создано заказов: %1 (отчет склада %2).\rЗаказы войдут в отчетный "
                                              "период \"%3\".\rИмпортировать отчет?")
                                   .arg(summary.orders)
                                   .arg(summary.stores.join(QStringLiteral(", ")), core_.periodName(period_)),
                               kMsgQuestion) != mrYes)
        return false;
    }
    createOrders(period_);
    // Only an import that made orders is recorded, so an import that made none is not matched
    // later by mayImportAgain.
    if (orders_ > 0) record(summary, period_, path);
    core_.callProc(QStringLiteral("SP_CLEAR_TEMP_TRANSFER"),
                   [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_TT_OC"), oc); });
    tr.commit();
  } catch (const std::exception&) {
    // Any exception from the loading, the checks or the order creation ends up here, before any
    // commit. orders_ is reset so that nothing is refreshed.
    orders_ = 0;
    core_.showMessageDlg(caption(), kFailed, kMsgInfo);
    return false;
  }
  // An import that created no orders returns false without recomputing or refreshing.
  if (orders_ == 0) return false;
  core_.recomputeStatistics({QStringLiteral("ORDERS"), QStringLiteral("ITEMS"), QStringLiteral("RESERVES")});
  ignoringErrors([&] { orderList_.ordersRefresh(); });
  core_.showMessageDlg(caption(), kImported, kMsgInfo);
  return true;
}

bool TransferImport::loadLines(const QString& path, const QByteArray& bytes, bool& errors) {
  const transfer::ParsedFile parsed = transfer::parseFile(bytes);
  // lineCount is 0 only when the decoded text is empty, such as an empty file or one holding only
  // the UTF-8 mark. A file holding just CR LF has one empty line, which fails to parse and is
  // logged instead.
  if (parsed.lineCount == 0) {
    core_.showMessageDlg(caption(), QStringLiteral("Файл \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" пустой!"),
                         kMsgInfo);
    return false;
  }
  const auto badLine = [&](int number, const QString& text) {
    log_ << QStringLiteral("Строка № %1 содержит некорректные данные: ").arg(number) + quoted(text);
    errors = true;
  };
  // The lines go in blocks of kBlock through one prepared statement that calls the procedure for
  // each; a block the server refuses is loaded again line by line, so that the line at fault is
  // the one reported.
  const QString oc = core_.curOC;
  fb::Statement single(core_.editTransaction(),
                       QStringLiteral("execute procedure SP_INSERT_TEMP_TRANSFER(:OC, :S, :C, :A, :Q)"));
  single.setParam(QStringLiteral("OC"), oc);
  // Each of the 64 slots k gets the parameters Sk, Ck, Ak and Qk (for example S0, C0, A0, Q0) and
  // one procedure call in the block body. The store and distributor parameters are varchar(10),
  // matching kMaxIdLength.
  QString blockSql = QStringLiteral("execute block (OC varchar(6) = :OC");
  QString body;
  for (int k = 0; k < kBlock; ++k) {
    blockSql += QStringLiteral(", S%1 varchar(10) = :S%1, C%1 varchar(10) = :C%1, A%1 integer = :A%1, Q%1 integer = :Q%1")
                    .arg(k);
    body += QStringLiteral(" execute procedure SP_INSERT_TEMP_TRANSFER(OC, S%1, C%1, A%1, Q%1);").arg(k);
  }
  fb::Statement block(core_.editTransaction(), blockSql + QStringLiteral(") as begin") + body + QStringLiteral(" end"));
  block.setParam(QStringLiteral("OC"), oc);
  // the position of each line's four parameters, looked up once
  QVector<int> at[4];
  const QStringList params = block.paramNames();
  for (int k = 0; k < kBlock; ++k)
    for (int f = 0; f < 4; ++f) at[f] << int(params.indexOf(QString(QLatin1Char("SCAQ"[f])) + QString::number(k)));

  // A refused line is logged with its four parsed values joined by tabs, not with its raw text.
  const auto loadOne = [&](const transfer::Line& l, int number) {
    try {
      single.setParam(QStringLiteral("S"), l.storeId);
      single.setParam(QStringLiteral("C"), l.custId);
      single.setParam(QStringLiteral("A"), l.article);
      single.setParam(QStringLiteral("Q"), l.qty);
      single.execute();
    } catch (const fb::Error&) {
      badLine(number, QStringList{l.storeId, l.custId, QString::number(l.article), QString::number(l.qty)}.join(
                          QLatin1Char('\t')));
    }
  };
  // the numbers of the lines read, in the order of the file; the lines that cannot be read go to
  // the log in their place
  QVector<int> numbers;
  numbers.reserve(parsed.lines.size());
  qsizetype nextBad = 0;
  for (int number = 1; number <= parsed.lineCount; ++number) {
    if (nextBad < parsed.badNumbers.size() && parsed.badNumbers[nextBad] == number) {
      badLine(number, parsed.badTexts[nextBad]);
      ++nextBad;
    } else {
      numbers.push_back(number);
    }
  }
  // (the log lists the lines that cannot be read first and the refused ones after them; the
  // server refuses none that the reader took)
  qsizetype i = 0;
  const qsizetype n = parsed.lines.size();
  // Only full blocks go through the block statement. With 150 lines, two blocks take 128 and the
  // remaining 22 are sent one by one below.
  for (; i + kBlock <= n; i += kBlock) {
    for (int k = 0; k < kBlock; ++k) {
      const transfer::Line& l = parsed.lines[i + k];
      block.setParam(at[0][k], l.storeId);
      block.setParam(at[1][k], l.custId);
      block.setParam(at[2][k], l.article);
      block.setParam(at[3][k], l.qty);
    }
    try {
      block.execute();
    } catch (const fb::Error&) {
      // When the server refuses a block, each of its 64 lines is sent again on its own, so the
      // refused line is logged under its own file number.
      for (int k = 0; k < kBlock; ++k) loadOne(parsed.lines[i + k], numbers[i + k]);
    }
  }
  for (; i < n; ++i) loadOne(parsed.lines[i], numbers[i]);
  return true;
}

bool TransferImport::checkReferences() {
  // every kind of unknown reference in one statement, each number once
  fb::Statement q(core_.editTransaction(), QStringLiteral(
      "select 1 as KIND, T.ID, 0 as ARTICLE from (select TT_STORE_ID as ID from TEMP_TRANSFER "
      "where TT_OC = :OC1 group by 1) T where not exists (select 1 from STORES S where S.STORE_ID = T.ID) "
      "union all "
      "select 2, T.ID, 0 from (select TT_CUST_ID as ID from TEMP_TRANSFER "
      "where TT_OC = :OC2 group by 1) T where not exists (select 1 from DISTRIBUTORS D where D.DISTR_ID = T.ID) "
      "union all "
      "select 3, '', T.ARTICLE from (select TT_ARTICLE as ARTICLE from TEMP_TRANSFER "
      "where TT_OC = :OC3 group by 1) T where not exists (select 1 from GOODS G where G.GOOD_ARTICLE = T.ARTICLE) "
      "order by 1, 2, 3"));
  // Each use of the operator code has its own parameter name, so all three are bound.
  for (const char* p : {"OC1", "OC2", "OC3"}) q.setParam(QLatin1String(p), core_.curOC);
  q.open();
  bool any = false;
  // Rows come by kind (store, distributor, article) and then by number, so the log groups the
  // kinds. Any row makes the import serious for importFile.
  while (q.next()) {
    any = true;
    switch (q.field(0).toInt()) {
      case 1:
        log_ << QStringLiteral("Склад с номером \"") + q.field(1).toString() + QStringLiteral("\" отсутствует в базе данных.");
        break;
      case 2:
        log_ << QStringLiteral("Дистрибьютор с номером \"") + q.field(1).toString() +
                    QStringLiteral("\" отсутствует в базе данных.");
        break;
      default:
        log_ << QStringLiteral("Продукт с артикулом \"") + QString::number(q.field(2).toInt()) +
                    QStringLiteral("\" отсутствует в базе данных.");
    }
  }
  q.close();
  return any;
}

bool TransferImport::checkStock() {
  // each store's current balance of each article against the quantity the file sells of it: the
  // balance SP_GET_CUR_BALANCE gives for no order, read for all of them in one statement
  fb::Statement q(core_.editTransaction(), QStringLiteral(
      "select G.STORE_ID, G.ARTICLE, G.QTY - coalesce(R.RES_QTY, 0) as EXCESS "
      "from (select TT_STORE_ID as STORE_ID, TT_ARTICLE as ARTICLE, sum(TT_QTY) as QTY from TEMP_TRANSFER "
      "where TT_OC = :OC group by 1, 2) G "
      "left join RESERVES R on R.RES_PERIOD_ID = 0 and R.RES_STORE_ID = G.STORE_ID and R.RES_ARTICLE = G.ARTICLE "
      "where coalesce(R.RES_QTY, 0) - G.QTY < 0 "
      "order by G.STORE_ID, G.ARTICLE"));
  q.setParam(QStringLiteral("OC"), core_.curOC);
  q.open();
  bool any = false;
  while (q.next()) {
    any = true;
    // EXCESS is the file's quantity minus the balance, with a missing RESERVES row counting as 0.
    // For example, a balance of 5 against 8 sold logs 3.
    log_ << QStringLiteral("Пересписание продукта с артикулом \"") + QString::number(q.field(1).toInt()) +
                QStringLiteral("\". Пересписано ") + QString::number(q.field(2).toInt()) + QStringLiteral(" штук.");
  }
  q.close();
  return any;
}

TransferImport::Summary TransferImport::summarize() {
  Summary s;
  QVector<transfer::Sale> sales;
  // There is one order per distinct store and distributor pair. Rows (S1, D1, a), (S1, D1, b) and
  // (S1, D2, a) make 2 orders for the single store S1.
  QSet<QPair<QString, QString>> orders;
  QSet<QString> stores;
  fb::Statement q(core_.editTransaction(),
                  QStringLiteral("select TT_STORE_ID, TT_CUST_ID, TT_ARTICLE, sum(TT_QTY) from TEMP_TRANSFER "
                                 "where TT_OC = :OC group by 1, 2, 3"));
  q.setParam(QStringLiteral("OC"), core_.curOC);
  q.open();
  while (q.next()) {
    transfer::Sale sale{q.field(0).toString(), q.field(1).toString(), int(q.field(2).toInt()), q.field(3).toInt()};
    orders.insert({sale.storeId, sale.custId});
    stores.insert(sale.storeId);
    sales.append(std::move(sale));
  }
  q.close();
  s.key = transfer::salesKey(sales);
  s.orders = int(orders.size());
  s.stores = QStringList(stores.begin(), stores.end());
  // The stores are sorted so the messages list them in a fixed order and record keeps the first
  // one in that order.
  s.stores.sort();
  return s;
}

bool TransferImport::mayImportAgain(const Summary& s, Repeat repeat) {
  fb::Statement q(core_.editTransaction(),
                  QStringLiteral("select TI_IMPORTED, TI_PERIOD, TI_ORDERS from TRANSFER_IMPORTS where TI_HASH = :H "
                                 "order by TI_IMPORTED desc"));
  q.setParam(QStringLiteral("H"), s.key);
  q.open();
  // No earlier import has this key, so there is nothing to ask.
  if (!q.next()) {
    q.close();
    return true;
  }
  const QDateTime when = q.field(0).toDateTime();
  const int period = int(q.field(1).toInt());
  const int orders = int(q.field(2).toInt());
  int times = 1;
  while (q.next()) ++times;
  q.close();
  // Repeat::Allow accepts a repeated report without a message, Repeat::Refuse reports it and
  // declines, and any other value asks.
  if (repeat == Repeat::Allow) return true;
  QString periodName = core_.periodName(period);
  // A period that no longer has a name is shown by its number.
  if (periodName.isEmpty()) periodName = QString::number(period);
  QString text = QStringLiteral("Отчет склада %1 с теми же продажами уже импортирован %2 в отчетный период \"%3\" "
                                "(заказов: %4).")
                     .arg(s.stores.join(QStringLiteral(", ")), when.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                          periodName)
                     .arg(orders);
  if (times > 1) text += QStringLiteral(" Всего импортирован раз: %1.").arg(times);
  if (repeat == Repeat::Refuse) {
    core_.showMessageDlg(caption(), text + QStringLiteral("\rОтчет не импортирован повторно."), kMsgInfo);
    return false;
  }
  return core_.showMessageDlg(caption(),
                              text + QStringLiteral("\rИмпортировать его еще раз? Все его заказы будут созданы повторно."),
                              kMsgQuestion) == mrYes;
}

void TransferImport::record(const Summary& s, int period, const QString& path) {
  fb::Statement q(core_.editTransaction(),
                  QStringLiteral("insert into TRANSFER_IMPORTS (TI_HASH, TI_IMPORTED, TI_STORE_ID, TI_PERIOD, TI_ORDERS, "
                                 "TI_OC, TI_FILE_NAME) values (:H, :T, :S, :P, :N, :OC, :F)"));
  q.setParam(QStringLiteral("H"), s.key);
  q.setParam(QStringLiteral("T"), QDateTime::currentDateTime());
  // Only the first store of the sorted list is kept; with no stores, value(0) gives an empty text.
  q.setParam(QStringLiteral("S"), s.stores.value(0));
  q.setParam(QStringLiteral("P"), period);
  q.setParam(QStringLiteral("N"), orders_);
  q.setParam(QStringLiteral("OC"), core_.curOC);
  // Stores the file's name without its folder, cut to 250 characters.
  q.setParam(QStringLiteral("F"), QFileInfo(path).fileName().left(250));
  q.execute();
}

void TransferImport::createOrders(int period) {
  // the orders, their lines and the stock they move are written on the server by a few statements
  // over all the rows, with the result of saving each order through SP_INSERT_ORDER (priced in the
  // store's sale category), SP_INSERT_TEMP_ITEMS per article and SP_SAVE_ORDER
  const QDateTime now = QDateTime::currentDateTime();
  // The remark carries the import time, and the date and time parameters come from the same
  // moment, so they match it.
  const QString remark =
      QStringLiteral("Заказ создан автоматически при импортировании из отчета. Дата импортирования: ") +
      now.toString(QStringLiteral("dd.MM.yyyy г. HH:mm:ss"));
  fb::ProcedureCaller& sp = *core_.procedure();
  sp.prepare(QStringLiteral("SP_SAVE_TEMP_TRANSFER"));
  sp.set(QStringLiteral("IP_OC"), core_.curOC);
  sp.set(QStringLiteral("IP_PERIOD"), period);
  sp.set(QStringLiteral("IP_REMARK"), remark);
  sp.set(QStringLiteral("IP_CUR_DATE"), now.date());
  sp.set(QStringLiteral("IP_CUR_TIME"), now.time());
  sp.execute();
  // orders_ comes from the procedure's OP_ORDERS output. importFile records the import and
  // refreshes only when it is above 0.
  orders_ = int(sp.out(QStringLiteral("OP_ORDERS")).toInt());
  sp.close();
}

}  // namespace tvx
