#include "reports/TransferImport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

#include "reports/TransferFile.h"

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

// A line is quoted in the log as it stands, up to this many characters.
constexpr int kQuotedLineLength = 250;

QString quoted(const QString& line) {
  return line.size() <= kQuotedLineLength ? line : line.left(kQuotedLineLength) + QStringLiteral("…");
}

}  // namespace

TransferImport::TransferImport(Core& core, Participants& participants, Orders& orders, ReportDialogs& dialogs)
    : core_(core), participants_(participants), orderList_(orders), dialogs_(dialogs) {}

QString TransferImport::caption() { return QStringLiteral("Импортирование отчета склада"); }

bool TransferImport::importTransfer() {
  const QString path = dialogs_.chooseTransferFile(kFileTitle, kFileFilter, kFileName);
  if (path.isEmpty()) {
    log_.clear();
    orders_ = 0;
    core_.showMessageDlg(caption(), kCancelled, kMsgInfo);
    return false;
  }
  return importFile(path);
}

bool TransferImport::importFile(const QString& path) {
  log_.clear();
  orders_ = 0;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    core_.showMessageDlg(caption(), QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString(), kMsgInfo);
    return false;
  }
  QByteArray bytes = file.readAll();
  file.close();
  const QString oc = core_.curOC;
  try {
    // The work rows are never committed: they are loaded, checked, turned into orders and removed
    // in this one transaction, so two workstations with the same operator code cannot mix theirs.
    EditTransaction tr(core_);
    core_.callProc(QStringLiteral("SP_CLEAR_TEMP_TRANSFER"),
                   [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_TT_OC"), oc); });
    bool errors = false;
    if (!loadLines(path, bytes, errors)) return false;
    bytes.clear();
    const bool serious = checkReferences();
    errors = checkStock() || errors || serious;
    if (errors) {
      log_.prepend(kErrorsFound);
      core_.seam().showLog(log_);
      if (serious) {
        core_.showMessageDlg(caption(), kSerious, kMsgInfo);
        return false;
      }
      if (core_.showMessageDlg(caption(), kAskImport, kMsgQuestion) != mrYes ||
          core_.showMessageDlg(caption(), kAskSure, kMsgQuestion) != mrYes)
        return false;
    }
    createOrders();
    core_.callProc(QStringLiteral("SP_CLEAR_TEMP_TRANSFER"),
                   [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_TT_OC"), oc); });
    tr.commit();
  } catch (const std::exception&) {
    orders_ = 0;
    core_.showMessageDlg(caption(), kFailed, kMsgInfo);
    return false;
  }
  if (orders_ == 0) return false;
  ignoringErrors([&] { orderList_.ordersRefresh(); });
  core_.showMessageDlg(caption(), kImported, kMsgInfo);
  return true;
}

bool TransferImport::loadLines(const QString& path, const QByteArray& bytes, bool& errors) {
  const transfer::ParsedFile parsed = transfer::parseFile(bytes);
  if (parsed.lineCount == 0) {
    core_.showMessageDlg(caption(), QStringLiteral("Файл \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" пустой!"),
                         kMsgInfo);
    return false;
  }
  const auto badLine = [&](int number, const QString& text) {
    log_ << QStringLiteral("Строка № %1 содержит некорректные данные: ").arg(number) + quoted(text);
    errors = true;
  };
  fb::Statement insert(core_.editTransaction(),
                       QStringLiteral("execute procedure SP_INSERT_TEMP_TRANSFER(:OC, :STORE_ID, :CUST_ID, :ARTICLE, :QTY)"));
  insert.setParam(QStringLiteral("OC"), core_.curOC);
  // the lines read and the lines that could not be read, in the order of the file
  qsizetype next = 0, nextBad = 0;
  for (int number = 1; number <= parsed.lineCount; ++number) {
    if (nextBad < parsed.badNumbers.size() && parsed.badNumbers[nextBad] == number) {
      badLine(number, parsed.badTexts[nextBad]);
      ++nextBad;
      continue;
    }
    const transfer::Line& l = parsed.lines[next++];
    try {
      insert.setParam(QStringLiteral("STORE_ID"), l.storeId);
      insert.setParam(QStringLiteral("CUST_ID"), l.custId);
      insert.setParam(QStringLiteral("ARTICLE"), l.article);
      insert.setParam(QStringLiteral("QTY"), l.qty);
      insert.execute();
    } catch (const fb::Error&) {
      QStringList fields{l.storeId, l.custId, QString::number(l.article), QString::number(l.qty)};
      badLine(number, fields.join(QLatin1Char('\t')));
    }
  }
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
  for (const char* p : {"OC1", "OC2", "OC3"}) q.setParam(QLatin1String(p), core_.curOC);
  q.open();
  bool any = false;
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
    log_ << QStringLiteral("Пересписание продукта с артикулом \"") + QString::number(q.field(1).toInt()) +
                QStringLiteral("\". Пересписано ") + QString::number(q.field(2).toInt()) + QStringLiteral(" штук.");
  }
  q.close();
  return any;
}

void TransferImport::createOrders() {
  struct Row {
    QString store, cust;
    int article;
    qint64 qty;
  };
  QVector<Row> rows;
  {
    fb::Statement q(core_.editTransaction(), QStringLiteral(
        "select TT_STORE_ID as STORE_ID, TT_CUST_ID as CUST_ID, TT_ARTICLE as ARTICLE, sum(TT_QTY) as QTY "
        "from TEMP_TRANSFER where TT_OC = :OC group by 1, 2, 3 order by 1, 2, 3"));
    q.setParam(QStringLiteral("OC"), core_.curOC);
    q.open();
    while (q.next())
      rows.push_back({q.field(0).toString(), q.field(1).toString(), int(q.field(2).toInt()), q.field(3).toInt()});
    q.close();
  }
  const QDateTime now = QDateTime::currentDateTime();
  const QDate today = now.date();
  const QTime time = now.time();
  const QString remark =
      QStringLiteral("Заказ создан автоматически при импортировании из отчета. Дата импортирования: ") +
      now.toString(QStringLiteral("dd.MM.yyyy г. HH:mm:ss"));
  fb::ProcedureCaller& sp = *core_.procedure();
  QHash<QString, int> salePC;  // each selling store's sale price category, the category of its distributors' orders
  for (qsizetype i = 0; i < rows.size();) {
    const Row& first = rows[i];
    if (!salePC.contains(first.store)) salePC.insert(first.store, participants_.storeGetSalePC(first.store));
    const int pc = salePC.value(first.store);
    sp.prepare(QStringLiteral("SP_INSERT_ORDER"));
    sp.set(QStringLiteral("IP_ORDER_CUST_ID"), first.cust);
    sp.set(QStringLiteral("IP_ORDER_SENDER_ID"), first.store);
    sp.set(QStringLiteral("IP_ORDER_DATE"), today);
    sp.set(QStringLiteral("IP_ORDER_PERIOD"), core_.curPeriod);
    if (pc >= 0) sp.set(QStringLiteral("IP_ORDER_PC"), pc);
    sp.set(QStringLiteral("IP_ORDER_TYPE_CP"), 0);
    sp.set(QStringLiteral("IP_ORDER_AMOUNT_CP"), Decimal());
    sp.set(QStringLiteral("IP_ORDER_PAYDESK"), 0);
    sp.set(QStringLiteral("IP_ORDER_TYPE"), 0);
    sp.set(QStringLiteral("IP_ORDER_SESSION_ID"), 0);
    sp.set(QStringLiteral("IP_ORDER_REMARK"), remark);
    sp.set(QStringLiteral("IP_ORDER_CUR_DATE"), today);
    sp.set(QStringLiteral("IP_ORDER_CUR_TIME"), time);
    sp.set(QStringLiteral("IP_ORDER_OC"), core_.curOC);
    sp.execute();
    const int order = int(sp.out(QStringLiteral("OP_ORDER_ID")).toInt());
    sp.close();
    for (; i < rows.size() && rows[i].store == first.store && rows[i].cust == first.cust; ++i) {
      sp.prepare(QStringLiteral("SP_INSERT_TEMP_ITEMS"));
      sp.set(QStringLiteral("IP_ITEM_ORDER_ID"), order);
      sp.set(QStringLiteral("IP_ITEM_ARTICLE"), rows[i].article);
      sp.set(QStringLiteral("IP_ITEM_QTY"), rows[i].qty);
      sp.set(QStringLiteral("IP_IS_SUPLLY"), 0);
      sp.execute();
    }
    sp.prepare(QStringLiteral("SP_SAVE_ORDER"));
    sp.set(QStringLiteral("IP_ORDER_ID"), order);
    sp.set(QStringLiteral("IP_SIGN"), 1);
    sp.set(QStringLiteral("IP_CUR_DATE"), today);
    sp.set(QStringLiteral("IP_CUR_TIME"), time);
    sp.set(QStringLiteral("IP_OC"), core_.curOC);
    sp.execute();
    sp.close();
    ++orders_;
  }
}

}  // namespace tvx
