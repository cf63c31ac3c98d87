/*
 * Runs the program's work without a window: it prints documents and exports reports, imports
 * goods, transfers, bonuses and statuses, makes the month report, checks stock, and takes or
 * restores database copies. Each entry point first checks its command-line options and returns 2
 * with a usage message when one is wrong. Only then does it build an Office over a BatchSeam,
 * which answers every dialog, and a document sink, which decides where output goes. After
 * connecting, it runs one operation, catches its exceptions into the seam's messages, and returns
 * 0 on success or 1 with the collected messages. batchDocuments holds the table of report names
 * that runBatch looks up.
 */
#include "app/Batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/CommandLine.h"
#include "app/Office.h"
#include "app/Product.h"
#include "data/Backups.h"
#include "printing/Report.h"
#include "reports/ReviseReport.h"
#include "util/PeriodCodes.h"
#include "util/SystemError.h"

namespace tvx {

namespace {

// Answers for a run without a user: every message is kept to be printed, questions are answered
// No, dialogs are cancelled.
class BatchSeam : public Seam,
                  public ParticipantDialogs,
                  public CatalogueDialogs,
                  public OrderDialogs,
                  public MoneyDialogs,
                  public BonusDialogs,
                  public StockReportDialogs,
                  public ReportDialogs {
 public:
  // Every message shown and every log block, in order of arrival; failing runs join these into the
  // error text they return.
  QStringList messages;
  QStringList infos;     // the messages alone, without the log
  QStringList logLines;  // what the operations put in the log window
  // The answer given to any message offering a Yes button; the transfer import sets it to mrYes
  // when warnings are accepted.
  int questionAnswer = mrNo;
  // The distribution's correction: --correction, else the dialog's preset.
  BonusCorrection correction;

  // Program messages use '\r' as a line break (as in periodKnown), so it becomes '\n' for the
  // console. Only a message with a Yes button gets questionAnswer; any other gets mrOk, so a
  // question without Yes is never answered Yes.
  int showMessage(const QString&, const QString& text, int buttons) override {
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    messages << t;
    infos << t;
    return (buttons & mbYes) ? questionAnswer : mrOk;
  }
  bool editMainSettings(int, MainSettingsValues&, const MainSettingsHooks&) override { return false; }
  bool editSettings(int, DbSettingsValues&, const SettingsLookups&) override { return false; }
  int selectPeriod(const QVector<PeriodChoice>&, int) override { return 0; }
  // The lines are kept separately for printLog, and joined as one block in messages, so a failure
  // report also shows the log.
  void showLog(const QStringList& lines) override {
    logLines << lines;
    messages << lines.join(QLatin1Char('\n'));
  }
  void showAbout() override {}
  bool editStore(int, const QString&, StoreValues&, const ParticipantLookups&) override { return false; }
  bool editDistr(int, const QString&, DistrValues&, const ParticipantLookups&) override { return false; }
  bool editCustIdIs(const QString&, CustIdValues&, const NumberLookups&) override { return false; }
  QString chooseNumberList(const QString&, const QString&, const QString&) override { return QString(); }
  // nobody to choose a store: a bonus that needs the choice keeps the marker of no store and is
  // listed as undecided
  QString selectStore(const QString&, const QVector<QPair<QString, QString>>&, const QString&) override {
    return QString();
  }
  bool richFind(RichFind&) override { return false; }
  bool editPriceCategory(int, const QString&, PriceCategoryValues&, const PriceCategoryLookups&) override {
    return false;
  }
  bool editSerie(int, const QString&, SerieValues&, const CatalogueLookups&) override { return false; }
  bool editGood(int, const QString&, GoodValues&, const CatalogueLookups&) override { return false; }
  bool editOrder(int, const QString&, OrderValues&, const OrderLookups&) override { return false; }
  bool editItems(const QString&, const ItemsContext&, QVector<ItemLine>&) override { return false; }
  bool editFin(int, const QString&, FinValues&, const FinLookups&) override { return false; }
  void showRevise(const ReviseInputs&) override {}
  bool editBonus(const QString&, BonusValues&, const BonusLookups&) override { return false; }
  // Stands in for the correction dialog: it always accepts, handing over the correction read from
  // --correction or its default.
  bool selectCorrection(BonusCorrection& c) override {
    c = correction;
    return true;
  }
  QString chooseBonusWorkbook() override { return QString(); }
  void showPriceList(PriceLists&, const PriceListChoice&, const QVector<QPair<int, QString>>&) override {}
  bool importGoods(GoodsImportValues&, const GoodsImportChoices&, const GoodsImportRun&) override { return false; }
  void showReserves(ReservesReport&) override {}
  void showConsolidatedReserves(ConsolidatedReservesReport&) override {}
  void showGoods(GoodsReport&) override {}
  void showDistrInfo(DistrInfoReport&) override {}
  void showBirthdays(BirthdaysReport&, int) override {}
  void showOrdersReport(OrdersReport&, const OrdersLaunch&) override {}
  bool editMonthReport(MonthReportValues&, const QVector<QPair<int, QString>>&, const MonthReportRun&) override {
    return false;
  }
  QString chooseTransferFile(const QString&, const QString&, const QString&) override { return QString(); }
};

// Writes what the operation hands over to the output file: first under a temporary name in the
// same folder, then renamed over the output, so that a failure never leaves a partial file.
class BatchSink : public printing::DocumentSink {
 public:
  // The path is made absolute so that reserveTemp's temporary file lies in the output's folder,
  // where renaming it over the output is a move within one folder.
  explicit BatchSink(const QString& output) : output_(QFileInfo(output).absoluteFilePath()) {}
  // A temporary that was reserved but never committed (the writer threw, or openWorkbook was never
  // called) is deleted here.
  ~BatchSink() override {
    if (!temp_.isEmpty()) QFile::remove(temp_);
  }

  // runBatch treats a run that returned true without committing a file as a failure, so this flag
  // is part of its success test.
  bool written() const { return written_; }

  // The fields of the written forms that did not fit their frames.
  QStringList warnings;

  // The PDF is written to the temporary name, the writer's overflow result is turned into
  // warnings, and only then is the file renamed into place; if writePdf throws, commit never runs
  // and the destructor removes the temporary.
  void showReport(printing::Report& report) override {
    const QString temp = reserveTemp();
    warnings << report.unfitWarnings(report.writePdf(temp));
    commit(temp);
  }
  // The workbook's own name is ignored: the workbook is written to a fresh temporary, and
  // openWorkbook renames it over the output.
  QString workbookPath(const QString&) override { return reserveTemp(); }
  // Instead of opening the workbook it commits it. The path passed in is the one workbookPath
  // returned.
  bool openWorkbook(const QString& path) override {
    commit(path);
    return true;
  }

 private:
  // The template keeps the output's suffix, so for /out/r.xlsx the file is a hidden name ending in
  // .xlsx in /out. Auto-removal is switched off because the file must outlive the QTemporaryFile
  // object until it is renamed or deleted by the destructor.
  QString reserveTemp() {
    QTemporaryFile f(QFileInfo(output_).absolutePath() + QStringLiteral("/.tovarix-XXXXXX.") +
                     QFileInfo(output_).suffix());
    f.setAutoRemove(false);
    // errno is cleared first so that fail can tell a real system error (nonzero errno) from a
    // failure that only Qt's errorString describes.
    errno = 0;
    if (!f.open()) fail(errno, f.errorString());
    temp_ = f.fileName();
    return temp_;
  }
  // Clearing temp_ after a successful rename keeps the destructor from deleting the finished
  // output. A failed rename throws before that, so the temporary is still removed.
  void commit(const QString& temp) {
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(output_).constData()) != 0)
      fail(errno, QString());
    temp_.clear();
    written_ = true;
  }

  // The message names the output in native separators and gives the system error text when one is
  // known, else the fallback; the exception reaches the catch block of the run, which adds it to
  // the messages.
  [[noreturn]] void fail(int error, const QString& fallback) const {
    throw std::runtime_error((QStringLiteral("Файл не записан: ") + QDir::toNativeSeparators(output_) +
                              QStringLiteral("\nПричина: ") + (error ? systemErrorText(error) : fallback))
                                 .toStdString());
  }

  QString output_;
  QString temp_;
  bool written_ = false;
};

// Workbooks written into a folder, each under its document's name; the month report's two.
class FolderSink : public printing::DocumentSink {
 public:
  // Used only by the month report, whose workbooks go into the --output folder under their own
  // names instead of into one file.
  explicit FolderSink(const QString& dir) : dir_(QFileInfo(dir).absoluteFilePath()) {}
  QStringList opened;

  // Printed forms have no place in a folder of workbooks, so any attempt is an error that ends the
  // run.
  void showReport(printing::Report&) override { throw std::runtime_error("Этот отчет не печатается"); }
  // A slash in the document's name would open a subfolder, so it is replaced: "report 05/2024"
  // becomes "report 05_2024.xlsx" in the folder.
  QString workbookPath(const QString& name) override {
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir(dir_).filePath(file + QStringLiteral(".xlsx"));
  }
  // The paths are collected so that runMonthReport can list the workbooks written.
  bool openWorkbook(const QString& path) override {
    opened << path;
    return true;
  }

 private:
  QString dir_;
};

// MM.YYYY as a period code.
std::optional<int> periodCode(const QString& text) {
  // Example: "03.2024" splits into "03" and "2024" and gives codeOf(2024, 3). "13.2024", "03-2024"
  // and "03.2024.1" give nullopt, and so does an empty string, because it splits into a single
  // part.
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() != 2) return std::nullopt;
  bool okMonth = false, okYear = false;
  const int month = parts[0].toInt(&okMonth);
  const int year = parts[1].toInt(&okYear);
  if (!okMonth || !okYear || month < 1 || month > 12 || year < 1900 || year > 9999) return std::nullopt;
  return periods::codeOf(year, month);
}

// A --period names a month of the periods table; otherwise the program's message, as the month
// report gives it, and false.
bool periodKnown(Office& office, int code, const QString& text) {
  // The query runs in a read whose fallback is false, so a failed read counts as an unknown
  // period.
  const bool known = office.core.reading<bool>(false, [&](fb::ProcedureCaller&) {
    fb::Statement q(office.core.editTransaction(), QStringLiteral("select PER_ID from PERIODS where PER_ID = :ID"));
    q.setParam(QStringLiteral("ID"), code);
    q.execute();
    return q.hasRow();
  });
  // The message goes through the seam, so it ends up in the run's error text.
  if (!known)
    office.core.showMessageDlg(QStringLiteral("Выбор периода"),
                               QStringLiteral("Внимание! Не выбран отчетный период!\rПериода %1 нет в базе данных.").arg(text),
                               kMsgInfo);
  return known;
}

// Log lines go to the standard error, one a line.
void printLog(const QStringList& lines) {
  // Nothing is written for an empty log. Otherwise the lines are written as UTF-8 with one closing
  // newline, straight to stderr, where they stay apart from the result message.
  if (lines.isEmpty()) return;
  const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// The number is normalized before the lookup; a customer who is not found leaves a message and
// false, which the runners return as a failed run.
bool selectCustomer(Office& office, const QString& number) {
  if (office.participants.custSelected(office.core.normalizeID(number))) return true;
  office.core.showMessageDlg(QStringLiteral("Поиск покупателя по номеру"), QStringLiteral("Покупатель не найден!"),
                             kMsgInfo);
  return false;
}

// Only the PDF form uses the layout choice; the Excel export of the order is the same for every
// form. The id is dereferenced without a check because the table marks --id as required for the
// invoice entries.
bool invoice(Office& office, const BatchInputs& in, bool pdf, OrderDocuments::InvoiceForm form) {
  if (!pdf) return office.orderDocuments.orderExport(*in.id);
  return office.orderDocuments.orderPrint(*in.id, form);
}

// The reconciliation of --store (or of every store of the window's default type) with --grantee:
// over all periods, or only over --period when it is given.
bool revise(Office& o, const BatchInputs& in, bool pdf, bool allStores) {
  ReviseInputs r;
  r.allStores = allStores;
  r.granteeId = o.core.normalizeID(in.grantee);
  // With allStores only the grantee must exist, since the stores come from the window's default
  // type. Otherwise --store and --grantee are each checked, and the first one missing stops the
  // run.
  for (const QString& store : allStores ? QStringList{r.granteeId} : QStringList{o.core.normalizeID(in.store), r.granteeId})
    if (!o.participants.storeExists(store)) {
      o.core.showMessageDlg(QStringLiteral("Поиск склада по номеру"), QStringLiteral("Склад не найден!"), kMsgInfo);
      return false;
    }
  if (!allStores) {
    r.storeId = o.core.normalizeID(in.store);
    r.storeName = o.participants.custGetName(r.storeId);
  }
  // curPeriod was already set from --period by runBatch, so this is the chosen month or the
  // current one.
  r.period = o.core.curPeriod;
  // Only the all-stores form takes a price category, the grantee's sale category.
  if (allStores) r.pc = o.participants.storeGetSalePC(r.granteeId);
  ReviseReport report(o.core, o.catalogue, o.participants, o.money.documents(), r);
  report.granteeHint = QStringLiteral("Укажите другой склад в параметре --grantee.");
  // With --period the report is limited to the one period instead of all of them, and periodMode
  // is set to 2.
  if (in.period) {
    report.allPeriods = false;
    report.periodMode = 2;
  }
  report.select();
  // The result of print or exportToExcel is the run's result; the file itself reaches the sink.
  return pdf ? report.print() : report.exportToExcel();
}

// A price list with the window's defaults: both categories the sale category of the current
// supplier unless --category (distributors') or --client-category (clients') say otherwise.
bool priceList(Office& office, const BatchInputs& in, bool pdf, int kind) {
  PriceListChoice c;
  c.kind = kind;
  // A negative category means the current supplier has none, and the dialog's own defaults stand.
  // Example: sale 3 and --client-category 5 give 3 for distributors and 5 for clients.
  const int sale = office.participants.storeGetSalePC(office.core.curSupplier);
  if (sale >= 0) c.distrCategory = c.clientCategory = sale;
  if (in.category) c.distrCategory = *in.category;
  if (in.clientCategory) c.clientCategory = *in.clientCategory;
  return pdf ? office.priceLists.print(c) : office.priceLists.exportToExcel(c);
}

// The purchases with the window's defaults, for --period (only orders of that period) instead of
// today's dates, from --store instead of the main store, valued in --category.
bool goods(Office& office, const BatchInputs& in, bool pdf, int grouping) {
  // The report starts with the window's defaults; only the options given replace them.
  auto report = office.stockReports.makeGoodsReport();
  report->grouping = grouping;
  if (in.period) {
    report->periodMode = GoodsReport::PeriodOnly;
    report->periodId = *in.period;
  }
  if (!in.store.isEmpty()) report->storeId = office.core.normalizeID(in.store);
  if (in.category) report->categoryId = *in.category;
  // choose() may refuse the choices (its messages go to the seam), and then nothing is written.
  if (!report->choose()) return false;
  return pdf ? report->print() : report->exportToExcel();
}

bool reserves(Office& office, const BatchInputs& in, bool pdf) {
  // An empty --store cannot reach this point because the table requires it; a store the lookup
  // does not find gives a null report.
  auto report = office.stockReports.reservesReport(office.core.normalizeID(in.store));
  if (!report) {
    office.core.showMessageDlg(QStringLiteral("Остатки склада"), QStringLiteral("Склад не выбран!"), kMsgInfo);
    return false;
  }
  // Without --category the report keeps the category it chose for the store.
  if (in.category) report->setCategory(*in.category);
  if (!report->choose()) return false;
  return pdf ? report->print() : report->exportToExcel();
}

}  // namespace

// Each entry has a name for --report, a description, the options that must be given, and a runner
// that receives the Office, the parsed inputs, and whether the output is PDF; runBatch checks the
// required options before any runner is called.
const QVector<BatchDocument>& batchDocuments() {
  using Form = OrderDocuments::InvoiceForm;
  // A function-local static builds the table once on first use and returns the same list to every
  // caller.
  static const QVector<BatchDocument> documents = {
      {QStringLiteral("invoice"), QStringLiteral("the invoice of order --id (A4 for stores, A5 twice for the rest)"),
       {QStringLiteral("--id")},
       [](Office& o, const BatchInputs& in, bool pdf) { return invoice(o, in, pdf, Form::ByCustomer); }},
      {QStringLiteral("invoice-a4"), QStringLiteral("the invoice of order --id on A4"), {QStringLiteral("--id")},
       [](Office& o, const BatchInputs& in, bool pdf) { return invoice(o, in, pdf, Form::A4); }},
      {QStringLiteral("invoice-a5"), QStringLiteral("the invoice of order --id, A5 twice on a landscape sheet"),
       {QStringLiteral("--id")},
       [](Office& o, const BatchInputs& in, bool pdf) { return invoice(o, in, pdf, Form::A5); }},
      {QStringLiteral("consolidated-order"),
       QStringLiteral("the consolidated order of --customer in --period (default: this month)"),
       {QStringLiteral("--customer")},
       [](Office& o, const BatchInputs& in, bool pdf) {
         // Selecting the customer sets the window's current customer; the consolidated order then
         // reads it and the current period.
         if (!selectCustomer(o, in.customer)) return false;
         return pdf ? o.orderDocuments.orderConsolPrint() : o.orderDocuments.orderConsolExport();
       }},
      {QStringLiteral("receipt"), QStringLiteral("the cash receipt with its counterfoil of finance record --id (PDF)"),
       {QStringLiteral("--id")},
       [](Office& o, const BatchInputs& in, bool pdf) {
         // These runners reject Excel only once they are called, after connecting, and the
         // exception becomes the run's error message.
         if (!pdf) throw std::runtime_error("Приходный ордер только печатается: укажите --output ФАЙЛ.pdf");
         return o.money.finPrint(*in.id);
       }},
      {QStringLiteral("payup"), QStringLiteral("the payup statement --id, two copies on one sheet (PDF)"),
       {QStringLiteral("--id")},
       [](Office& o, const BatchInputs& in, bool pdf) {
         if (!pdf) throw std::runtime_error("Ведомость выплаты только печатается: укажите --output ФАЙЛ.pdf");
         return o.money.payupPrint(*in.id);
       }},
      {QStringLiteral("revise"),
       QStringLiteral("the reconciliation of --store with --grantee (all periods, or only --period)"),
       {QStringLiteral("--store"), QStringLiteral("--grantee")},
       [](Office& o, const BatchInputs& in, bool pdf) { return revise(o, in, pdf, false); }},
      {QStringLiteral("all-revise"),
       QStringLiteral("the reconciliation of every store and buffer store with --grantee (all periods, or only --period)"),
       {QStringLiteral("--grantee")},
       [](Office& o, const BatchInputs& in, bool pdf) { return revise(o, in, pdf, true); }},
      {QStringLiteral("pricelist-distributors"),
       QStringLiteral("the price list for distributors (--category: their price category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return priceList(o, in, pdf, PriceListChoice::Distributors); }},
      {QStringLiteral("pricelist-clients"),
       QStringLiteral("the price list for clients (--client-category: their price category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return priceList(o, in, pdf, PriceListChoice::Clients); }},
      {QStringLiteral("pricelist-office"),
       QStringLiteral("the price list for the stores' staff with both prices (--category, --client-category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return priceList(o, in, pdf, PriceListChoice::Office); }},
      {QStringLiteral("pricelist-literature"),
       QStringLiteral("the price list of literature at the distributors' price (--category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return priceList(o, in, pdf, PriceListChoice::Literature); }},
      {QStringLiteral("goods"),
       QStringLiteral("purchases per article (--period, --store: the supplying store, --category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return goods(o, in, pdf, GoodsReport::ByArticle); }},
      {QStringLiteral("goods-by-name"), QStringLiteral("purchases per name (--period, --store, --category)"), {},
       [](Office& o, const BatchInputs& in, bool pdf) { return goods(o, in, pdf, GoodsReport::ByName); }},
      {QStringLiteral("write-off"), QStringLiteral("the write-off of --period per supplying store (.pdf only)"), {},
       [](Office& o, const BatchInputs&, bool pdf) {
         if (!pdf) throw std::runtime_error("Списание только печатается: укажите --output ФАЙЛ.pdf");
         // The period is curPeriod, which runBatch has set from --period when it was given.
         return o.stockReports.writeOff(o.core.curPeriod);
       }},
      {QStringLiteral("reserves"),
       QStringLiteral("the stock of store --store valued in price category --category (default: the store's supply "
                      "category)"),
       {QStringLiteral("--store")}, reserves},
      {QStringLiteral("consolidated-reserves"),
       QStringLiteral("the stock the stores (not the suppliers) hold together, priced in the current supplier's supply "
                      "and sale categories (--category: the sale price's category)"),
       {},
       [](Office& o, const BatchInputs& in, bool pdf) {
         auto report = o.stockReports.consolidatedReservesReport();
         // The sale category is the only choice that --category changes; the report's other
         // defaults stay.
         if (in.category) report->saleCategory = *in.category;
         report->select();
         return pdf ? report->print() : report->exportToExcel();
       }},
      {QStringLiteral("tree"),
       QStringLiteral("the downline of distributor --customer with volumes in --period (default: this month)"),
       {QStringLiteral("--customer")},
       [](Office& o, const BatchInputs& in, bool pdf) {
         // The downline, birthdays and orders writers are each told directly whether to write PDF
         // or Excel.
         return o.distributorReports.writeDownline(o.core.normalizeID(in.customer), pdf);
       }},
      {QStringLiteral("birthdays"), QStringLiteral("the distributors born in the month of --period (default: this month)"),
       {},
       [](Office& o, const BatchInputs&, bool pdf) { return o.distributorReports.writeBirthdays(o.core.curPeriod, pdf); }},
      {QStringLiteral("orders"),
       QStringLiteral("the orders of --period (default: this month) from --store (default: the main store), "
                      "of --customer when given"),
       {},
       [](Office& o, const BatchInputs& in, bool pdf) {
         // An empty option becomes an empty string, so the writer applies its own default (the
         // main store, or all customers) instead of a normalized empty number.
         return o.distributorReports.writeOrders(false, o.core.curPeriod, in.store.isEmpty() ? QString() : o.core.normalizeID(in.store),
                                                 in.customer.isEmpty() ? QString() : o.core.normalizeID(in.customer), pdf);
       }},
      {QStringLiteral("sales-analysis"), QStringLiteral("the orders report's selection on the sales analysis form"), {},
       [](Office& o, const BatchInputs& in, bool pdf) {
         return o.distributorReports.writeOrders(true, o.core.curPeriod, in.store.isEmpty() ? QString() : o.core.normalizeID(in.store),
                                                 in.customer.isEmpty() ? QString() : o.core.normalizeID(in.customer), pdf);
       }},
      {QStringLiteral("bonuses"),
       QStringLiteral("the bonus pay-out sheet of --period (default: this month): of --customer (a store's or a "
                      "distributor's), or of every store (.xlsx only)"),
       {},
       [](Office& o, const BatchInputs& in, bool pdf) {
         if (pdf) throw std::runtime_error("Ведомость выплаты бонусов - книга Excel: укажите --output ФАЙЛ.xlsx");
         // The bonus page is made current, and show-all is chosen when no customer is given,
         // before bonusRefresh reads that state.
         o.core.curPage = page::kBonuses;
         o.bonuses.bonusShowAll = in.customer.isEmpty();
         if (!in.customer.isEmpty() && !selectCustomer(o, in.customer)) return false;
         o.bonuses.bonusRefresh();
         return o.bonuses.bonusExport();
       }},
      {QStringLiteral("consumer-card"), QStringLiteral("the blank consumer card (.pdf only)"), {},
       [](Office& o, const BatchInputs&, bool pdf) {
         if (!pdf) throw std::runtime_error("Карточка потребителя только печатается: укажите --output ФАЙЛ.pdf");
         // The blank card does not depend on the database, so the runner reports success itself;
         // runBatch still requires the sink to have written a file.
         o.distributorReports.printCustCard();
         return true;
       }},
  };
  return documents;
}

// The goods import's settings from the command line over the window's defaults, as far as they
// can be read; what names no series, status, correction or rounding stays unchosen and is refused
// by the window's own checks.
struct GoodsImportOptions {
  // Series numbers in --series order (sets, network, other); 0 stands for none chosen.
  int series[3] = {0, 0, 0};
  // Left empty when --status is not given, so the window's default status stays.
  std::optional<int> status;
  struct Price {
    // correction is the TYPE of the --price option and rounding an index into the accepted
    // rounding steps, or -1 when the text matched none of them.
    int category, correction;
    Decimal value;
    int rounding;
  };
  QVector<Price> prices;
};

// Returns an empty string when every option was read, or else the first error found; o may be
// partly filled when an error comes back.
QString readGoodsImportOptions(const CommandLine& cl, GoodsImportOptions& o) {
  const QStringList series = cl.series.split(QLatin1Char(','));
  bool ok = series.size() == 3;
  // The loop stops at the first number that does not parse, leaving ok false. Example: "12, 7,3"
  // gives 12, 7, 3 after trimming, while "12,7" fails on the count.
  for (int i = 0; ok && i < 3; ++i) o.series[i] = series[i].trimmed().toInt(&ok);
  if (!ok) return QStringLiteral("--series: нужны три номера серий НАБОРЫ,СЕТЕВАЯ,ПРОЧАЯ, а не \"%1\"").arg(cl.series);
  if (!cl.status.isEmpty()) {
    // ok reuses the flag from the series loop, which is true at this point.
    o.status = cl.status.toInt(&ok);
    if (!ok) return QStringLiteral("--status: нужно число, а не \"%1\"").arg(cl.status);
  }
  for (const QString& price : cl.prices) {
    const QStringList parts = price.split(QLatin1Char(':'));
    GoodsImportOptions::Price p{};
    bool okCategory = false, okType = false;
    std::optional<Decimal> value;
    // A price with any other number of parts leaves the flags false, so the check below rejects
    // it.
    if (parts.size() == 4) {
      p.category = parts[0].toInt(&okCategory);
      p.correction = parts[1].toInt(&okType);
      value = Decimal::parse(parts[2]);
    }
    // Only the category, type and value are checked here; the rounding is checked later by the
    // import's own checks.
    if (!okCategory || !okType || !value)
      return QStringLiteral("--price: нужно КАТЕГОРИЯ:ТИП:ВЕЛИЧИНА:ОКРУГЛЕНИЕ, а не \"%1\"").arg(price);
    p.value = *value;
    const QStringList roundings = {QStringLiteral("0.01"), QStringLiteral("0.10"), QStringLiteral("1.00")};
    // Rounding must match one of the strings exactly. Example: "2:1:15.5:0.10" gives category 2,
    // type 1, value 15.5 and rounding 1, but "0.1" gives -1.
    p.rounding = int(roundings.indexOf(parts[3]));
    o.prices.append(p);
  }
  return QString();
}

// Exit codes: 2 for options that cannot be read, before any connection; 1 when the import did not
// happen; 0 when it did, with its messages.
int runGoodsImport(const CommandLine& cl, QString& message) {
  // --series is checked before parsing so that a missing option gets its own hint instead of a
  // parse error.
  if (cl.series.isEmpty()) {
    message = QStringLiteral("tovarix: для --import goods нужен --series НАБОРЫ,СЕТЕВАЯ,ПРОЧАЯ");
    return 2;
  }
  GoodsImportOptions options;
  const QString wrong = readGoodsImportOptions(cl, options);
  if (!wrong.isEmpty()) {
    message = QStringLiteral("tovarix: ") + wrong;
    return 2;
  }
  BatchSeam seam;
  // The import writes no document; the sink exists only because Office needs one.
  BatchSink sink(QDir::temp().filePath(QStringLiteral("tovarix-import")));  // nothing is written
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  bool done = false;
  try {
    // initError and a failed connect leave done false, and the messages that explain them are
    // already in the seam.
    if (!office.core.initError && office.core.connect()) {
      const GoodsImportChoices choices = office.goodsImport.readChoices();
      const QStringList empty = GoodsImport::emptyChoices(choices);
      // Lists that have nothing to choose from are reported, and the import goes ahead only when
      // there are none.
      seam.messages << empty;
      if (empty.isEmpty()) {
        GoodsImportValues v = GoodsImport::defaults(choices);
        // A series number the database does not offer becomes 0, the same as none chosen, so the
        // checks below refuse it.
        auto offered = [&](int id) {
          for (const auto& s : choices.series)
            if (s.first == id) return id;
          return 0;
        };
        v.setsSerie = offered(options.series[0]);
        v.networkSerie = offered(options.series[1]);
        v.otherSerie = offered(options.series[2]);
        // The status is an index into the offered statuses; one outside them becomes -1 and is
        // refused by checkGoodsImport.
        if (options.status) v.status = *options.status >= 0 && *options.status < choices.statuses.size() ? *options.status : -1;
        QString unknown;
        for (const GoodsImportOptions::Price& p : options.prices) {
          // Each --price must name a category that already has a rule in the defaults; the first
          // unknown one stops the loop and is reported instead of the import.
          auto rule = std::find_if(v.prices.begin(), v.prices.end(), [&](const ImportPriceRule& r) { return r.category == p.category; });
          if (rule == v.prices.end()) {
            unknown = QStringLiteral("Категории цен %1 нет").arg(p.category);
            break;
          }
          // A type outside 0..4 becomes -1 so that checkGoodsImport refuses it.
          rule->correction = p.correction >= 0 && p.correction <= 4 ? p.correction : -1;
          rule->value = p.value;
          rule->rounding = p.rounding;
        }
        // The order matters: an unknown category is reported first, then the first refusal by the
        // window's checks, and importFile runs only when neither applies.
        if (!unknown.isEmpty())
          seam.messages << unknown;
        else if (const GoodsImportRefusal refusal = checkGoodsImport(v))
          seam.messages << refusal.message;
        else
          done = office.goodsImport.importFile(v, QFileInfo(cl.importFile).absoluteFilePath());
      }
    }
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    done = false;
  }
  // On success the log goes to stderr and only the messages, without the log, form the result.
  if (done) {
    // the names read in another code page and the negative prices, on the standard error
    printLog(seam.logLines);
    message = seam.infos.join(QLatin1Char('\n'));
    return 0;
  }
  // Failing without any message still gives a reason.
  if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Прайс-лист не импортирован");
  message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
  return 1;
}

namespace {

// --import transfer FILE: the orders made and their period, or the problems found and why nothing
// was imported. A file whose sales were imported before is refused unless --again is given.
int runTransferImport(const CommandLine& cl, QString& message) {
  // Exit codes as for the goods import: 2 for a bad --period, 1 for an import that did not happen,
  // 0 with the count of orders made.
  TransferImport::Options options;
  // Without --again, a file whose sales were imported before is refused by the import itself.
  options.repeat = cl.again ? TransferImport::Repeat::Allow : TransferImport::Repeat::Refuse;
  if (!cl.period.isEmpty()) {
    const std::optional<int> period = periodCode(cl.period);
    if (!period) {
      message = QStringLiteral("tovarix: --period wants MM.YYYY, not \"%1\"").arg(cl.period);
      return 2;
    }
    options.period = *period;
  }
  BatchSeam seam;
  // the questions are those of an import with warnings: Yes only when they are accepted
  seam.questionAnswer = cl.acceptWarnings ? mrYes : mrNo;
  BatchSink sink(QDir::temp().filePath(QStringLiteral("tovarix-import")));  // nothing is written
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  bool done = false;
  try {
    if (!office.core.initError && office.core.connect())
      done = office.transferImport.importFile(QFileInfo(cl.importFile).absoluteFilePath(), options);
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    done = false;
  }
  if (!done) {
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Заказы не импортированы");
    // When the import's last message is the refusal to import a second time, the hint about
    // --again is added; it is not added when --again was already given.
    if (!cl.again && seam.messages.last().endsWith(QStringLiteral("Отчет не импортирован повторно.")))
      seam.messages << QStringLiteral("Чтобы импортировать его еще раз, укажите --again.");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 1;
  }
  // the problems accepted are still reported
  printLog(seam.logLines);
  const int period = office.transferImport.period();
  // The period is printed as MM.YYYY: month 3 of 2024 becomes "03.2024", with the month
  // zero-padded to two digits.
  message = QStringLiteral("Создано заказов: %1, отчетный период %2.%3")
                .arg(office.transferImport.ordersCreated())
                .arg(periods::monthOf(period), 2, 10, QLatin1Char('0'))
                .arg(periods::yearOf(period));
  return 0;
}

}  // namespace

namespace {

// --correction TYPE[:VALUE]: the type's position in the dialog's list and a value of at most two
// decimals, not below 0; the value defaults to the dialog's preset.
std::optional<BonusCorrection> correctionOf(const QString& text) {
  // An empty --correction returns the default-constructed correction, the dialog's preset type and
  // value.
  BonusCorrection c;
  if (text.isEmpty()) return c;
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 2) return std::nullopt;
  bool ok = false;
  c.type = parts[0].toInt(&ok);
  // The type must lie between bonus::kMultiplier and bonus::kAdd. Example: "1:2.5" gives type 1
  // and value 2.50; "1:" and "1" keep the preset value; "1:2:3" is refused.
  if (!ok || c.type < bonus::kMultiplier || c.type > bonus::kAdd) return std::nullopt;
  if (parts.size() == 2 && !parts[1].isEmpty()) {
    const auto v = Decimal::parse(parts[1]);
    // A negative value is refused, and so is one that rescaling to two decimals would change, such
    // as 1.555.
    if (!v || v->isNegative() || v->rescaled(2) != *v) return std::nullopt;
    c.value = v->rescaled(2);
  }
  return c;
}

int importBonuses(const CommandLine& cl, QString& message) {
  // --period is required here: an empty one splits into a single part and is rejected like a
  // malformed one.
  const std::optional<int> period = periodCode(cl.period);
  if (!period) {
    message = QStringLiteral("tovarix: для --import bonuses нужен --period ММ.ГГГГ");
    return 2;
  }
  const std::optional<BonusCorrection> correction = correctionOf(cl.correction);
  if (!correction) {
    message = QStringLiteral("tovarix: --correction: нужно ТИП:ВЕЛИЧИНА, ТИП 0, 1 или 2, ВЕЛИЧИНА не меньше 0 и не "
                             "больше двух знаков после запятой, а не \"%1\"")
                  .arg(cl.correction);
    return 2;
  }
  BatchSeam seam;
  seam.correction = *correction;
  BatchSink sink(QDir::temp().filePath(QStringLiteral("tovarix-import")));  // nothing is written
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  bool done = false;
  try {
    if (!office.core.initError && office.core.connect()) {
      // Messages from connecting are dropped, so infos.last() below is the import's closing
      // message and a failure lists only the import's own messages.
      seam.messages.clear();
      seam.infos.clear();
      // The period must exist in the periods table before the workbook is read; an unknown one
      // fails with periodKnown's message.
      done = periodKnown(office, *period, cl.period) &&
             office.bonuses.bonusImportFile(*period, QFileInfo(cl.importFile).absoluteFilePath());
    }
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    done = false;
  }
  if (!done) {
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Бонусы не импортированы");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 1;
  }
  // Reports how many bonuses the period holds after the import, not only those added; -1 means the
  // count could not be read.
  const int count = int(office.core.reading<qint64>(-1, [&](fb::ProcedureCaller&) {
    fb::Statement q(office.core.editTransaction(), QStringLiteral("select count(*) from BONUSES where BNS_PERIOD_ID = :P"));
    q.setParam(QStringLiteral("P"), *period);
    q.execute();
    return q.field(0).toInt();
  }));
  message = QStringLiteral("Бонусов за %1: %2").arg(cl.period).arg(count);
  // how many rows were read, imported and skipped: the last lines of the closing message
  if (!seam.infos.isEmpty()) {
    // The first line of the closing message is skipped and the lines after it are appended below
    // the count.
    const QStringList closing = seam.infos.last().split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < closing.size(); ++i) message += QLatin1Char('\n') + closing[i];
  }
  // Bonuses left without a store, because nobody could choose one in selectStore, are listed so
  // they can be distributed by hand.
  const QStringList& undecided = office.bonuses.undecided();
  if (!undecided.isEmpty())
    message += QStringLiteral("\nНе распределены, оставлены без склада выплаты:\n") + undecided.join(QLatin1Char('\n'));
  // the rows of the workbook skipped or changed, on the standard error
  printLog(seam.logLines);
  return 0;
}

}  // namespace

// A malformed --period or an unknown --selection gives 2; a report not made, or not marked as sent
// when --mark-sent asks for it, gives 1; success lists what was written.
int runMonthReport(const CommandLine& cl, QString& message) {
  MonthReportValues v;
  const std::optional<int> period = periodCode(cl.period);
  if (!period) {
    message = QStringLiteral("tovarix: --period: нужен месяц ММ.ГГГГ, а не \"%1\"").arg(cl.period);
    return 2;
  }
  v.period = *period;
  const QStringList selections = {QStringLiteral("all"), QStringLiteral("new"), QStringLiteral("period")};
  if (!cl.selection.isEmpty()) {
    // An empty --selection keeps the default of MonthReportValues; otherwise the name gives its
    // index: all 0, new 1, period 2.
    v.selection = int(selections.indexOf(cl.selection));
    if (v.selection < 0) {
      message = QStringLiteral("tovarix: --selection: нужно all, new или period, а не \"%1\"").arg(cl.selection);
      return 2;
    }
  }
  // --output is a folder here, not a file; text files and workbooks both go into it.
  v.directory = QFileInfo(cl.output).absoluteFilePath();
  v.kind = cl.excel ? MonthReportValues::Workbooks : MonthReportValues::TextFiles;
  v.mainStore = cl.mainStore;
  v.markSent = cl.markSent;
  v.ignoreSessions = cl.ignoreSessions;

  BatchSeam seam;
  // FolderSink puts the workbooks into the same folder under their own names and records each
  // path.
  FolderSink sink(cl.output);
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  bool done = false;
  // With --mark-sent, success also requires that the report was marked as sent, not only made.
  try {
    // the options given stand for the questions answered Yes
    if (!office.core.initError && office.core.connect())
      done = office.monthReport.make(v) && (!v.markSent || office.monthReport.markedSent());
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    done = false;
  }
  if (!done) {
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Отчет не сформирован");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 1;
  }
  // Text files have fixed names in the folder; workbooks are those the sink was handed. The run's
  // messages follow the paths.
  QStringList written;
  if (v.kind == MonthReportValues::TextFiles)
    for (const char* f : {MonthReport::kDistributorsFile, MonthReport::kTransferFile})
      written << QDir(v.directory).filePath(QLatin1String(f));
  else
    written = sink.opened;
  message = (written + seam.messages).join(QLatin1Char('\n'));
  return 0;
}

// Exit codes: 2 when the check could not run, 1 when balances differ (one line per difference), 0
// when they match.
int runCheckStock(const CommandLine& cl, QString& message) {
  BatchSeam seam;
  BatchSink sink(QDir::temp().filePath(QStringLiteral("tovarix-check")));  // nothing is written
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  std::optional<std::vector<StockDifference>> differences;
  try {
    if (!office.core.initError && office.core.connect()) differences = office.catalogue.checkStock();
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
  }
  // An empty optional means no check ran, which is different from a check that found nothing.
  if (!differences) {
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Остатки не проверены");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 2;
  }
  if (differences->empty()) {
    message = QStringLiteral("Остатки сходятся с историей заказов.");
    return 0;
  }
  // Each difference is turned into text by Catalogue, the same text that checkRestoredStock uses.
  QStringList lines;
  for (const StockDifference& d : *differences) lines << Catalogue::stockDifferenceText(d);
  message = lines.join(QLatin1Char('\n'));
  return 1;
}

// Every import other than statuses has its own function; only the statuses import is run here.
int runImport(const CommandLine& cl, QString& message) {
  if (cl.importKind == QLatin1String("goods")) return runGoodsImport(cl, message);
  if (cl.importKind == QLatin1String("bonuses")) return importBonuses(cl, message);
  if (cl.importKind == QLatin1String("transfer")) return runTransferImport(cl, message);
  // An unknown kind is a usage error and lists the kinds accepted.
  if (cl.importKind != QLatin1String("statuses")) {
    message =
        QStringLiteral("tovarix: неизвестный импорт \"%1\"; импорты: statuses, goods, transfer, bonuses").arg(cl.importKind);
    return 2;
  }
  BatchSeam seam;
  BatchSink sink(QDir::temp().filePath(QStringLiteral("tovarix-import")));  // nothing is written
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  // -1 stands for not done; markNewCust returns the number of participants changed, which may be
  // 0.
  int changed = -1;
  try {
    if (!office.core.initError && office.core.connect())
      changed = office.participants.markNewCust(1000, 1001, QFileInfo(cl.importFile).absoluteFilePath());
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    changed = -1;
  }
  if (changed < 0) {
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Статусы не изменены");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 1;
  }
  // On success the message is just the count, so scripts can read it.
  message = QString::number(changed);
  return 0;
}

// Checks in order: the report name, the output's suffix, the numeric options, then the options the
// report requires. Each failure returns 2 before anything is opened, so a mistyped command never
// touches the database.
int runBatch(const CommandLine& cl, QString& message) {
  const BatchDocument* doc = nullptr;
  // The whole table is scanned; the entry kept is the last whose name equals --report.
  for (const BatchDocument& d : batchDocuments())
    if (d.name == cl.report) doc = &d;
  if (!doc) {
    QStringList names;
    for (const BatchDocument& d : batchDocuments()) names << d.name;
    message = QStringLiteral("tovarix: неизвестный отчет \"%1\"; отчеты: %2").arg(cl.report, names.join(", "));
    return 2;
  }
  // The suffix is compared in lower case, so "R.PDF" counts as PDF; it also decides the pdf flag
  // passed to the runner.
  const QString suffix = QFileInfo(cl.output).suffix().toLower();
  if (cl.output.isEmpty() || (suffix != QLatin1String("pdf") && suffix != QLatin1String("xlsx"))) {
    message = QStringLiteral("tovarix: для --report нужен --output ФАЙЛ с расширением .pdf (печатная форма) или .xlsx "
                             "(выгрузка в Excel)");
    return 2;
  }
  BatchInputs in;
  in.store = cl.store;
  in.grantee = cl.grantee;
  in.customer = cl.customer;
  if (!cl.period.isEmpty()) {
    in.period = periodCode(cl.period);
    if (!in.period) {
      message = QStringLiteral("tovarix: --period: нужен месяц ММ.ГГГГ, а не \"%1\"").arg(cl.period);
      return 2;
    }
  }
  // ok starts true and each toInt overwrites it, so a flag left over from one option never spoils
  // the next.
  bool ok = true;
  if (!cl.category.isEmpty()) {
    in.category = cl.category.toInt(&ok);
    if (!ok) {
      message = QStringLiteral("tovarix: --category: нужно число, а не \"%1\"").arg(cl.category);
      return 2;
    }
  }
  if (!cl.clientCategory.isEmpty()) {
    in.clientCategory = cl.clientCategory.toInt(&ok);
    if (!ok) {
      message = QStringLiteral("tovarix: --client-category: нужно число, а не \"%1\"").arg(cl.clientCategory);
      return 2;
    }
  }
  if (!cl.id.isEmpty()) {
    in.id = cl.id.toInt(&ok);
    if (!ok) {
      message = QStringLiteral("tovarix: --id: нужно число, а не \"%1\"").arg(cl.id);
      return 2;
    }
  }
  // An option is given when its text is not empty or its value was parsed. given.value returns
  // false for a name not in the map, so a required option spelled differently here would always be
  // reported as missing.
  const QMap<QString, bool> given = {{QStringLiteral("--store"), !in.store.isEmpty()},
                                     {QStringLiteral("--grantee"), !in.grantee.isEmpty()},
                                     {QStringLiteral("--customer"), !in.customer.isEmpty()},
                                     {QStringLiteral("--period"), in.period.has_value()},
                                     {QStringLiteral("--category"), in.category.has_value()},
                                     {QStringLiteral("--client-category"), in.clientCategory.has_value()},
                                     {QStringLiteral("--id"), in.id.has_value()}};
  // Only the first missing option is named.
  for (const QString& option : doc->required)
    if (!given.value(option)) {
      message = QStringLiteral("tovarix: для отчета %1 нужен %2").arg(doc->name, option);
      return 2;
    }

  BatchSeam seam;
  BatchSink sink(cl.output);
  Office office(seam, seam, seam, seam, seam, seam, seam, seam, sink, QCoreApplication::applicationDirPath(), cl.dataDir);
  bool done = false;
  try {
    // With --period the month must exist in the database; curPeriod is set only after that, so the
    // runners read either the chosen period or the current one.
    if (!office.core.initError && office.core.connect() && (!in.period || periodKnown(office, *in.period, cl.period))) {
      if (in.period) office.core.curPeriod = *in.period;
      // The runner's true is not enough: the sink must also have committed a file, so a document
      // that wrote nothing fails with the default message below.
      done = doc->run(office, in, suffix == QLatin1String("pdf")) && sink.written();
    }
  } catch (const std::exception& e) {
    seam.messages << QString::fromUtf8(e.what());
    done = false;
  }
  if (!done) {
    // Covers a runner that returned false, or true without writing, without leaving a message.
    if (seam.messages.isEmpty()) seam.messages << QStringLiteral("Нечего записать: документ пуст");
    message = QStringLiteral("tovarix: ") + seam.messages.join(QLatin1Char('\n'));
    return 1;
  }
  // the document is written whole; a field printed past its frame is worth a look
  for (const QString& w : sink.warnings) std::fprintf(stderr, "tovarix: warning: %s\n", w.toUtf8().constData());
  // The result is the absolute path of the finished file.
  message = QFileInfo(cl.output).absoluteFilePath();
  return 0;
}

// Called by restoreBackup on the restored copy; throwing fb::Error makes the restore fail with the
// list of differing balances.
void checkRestoredStock(fb::Attachment& restored) {
  const std::vector<StockDifference> differences = Catalogue::checkStock(restored);
  if (differences.empty()) return;
  QStringList lines{QStringLiteral("the stock balances of the copy differ from its orders:")};
  for (const StockDifference& d : differences) lines << Catalogue::stockDifferenceText(d);
  // The message is the heading followed by one line per difference.
  throw fb::Error(lines.join(QLatin1Char('\n')));
}

// Only Core is built, since the copy needs the configured database and none of the Office's parts.
int runBackup(const CommandLine& cl, QString& message, const std::function<void(const QString&)>& progress) {
  BatchSeam seam;
  Core core(seam, QCoreApplication::applicationDirPath(), cl.dataDir);
  const auto database = core.configuredDatabase();
  // Without a readable settings file there is no database to copy, and the message names that
  // file.
  if (!database) {
    message = QStringLiteral("tovarix: no database is configured (%1 cannot be read)").arg(core.settingsFilePath());
    return 1;
  }
  try {
    // progress is passed on unchanged to report the copy's steps; any exception becomes exit code
    // 1 with its text.
    takeBackup(*database, cl.backup, progress);
  } catch (const std::exception& e) {
    message = QStringLiteral("tovarix: the copy of %1 was not made:\n%2").arg(database->database, QString::fromUtf8(e.what()));
    return 1;
  }
  message = QStringLiteral("tovarix: %1 copied into %2").arg(database->database, cl.backup);
  return 0;
}

// Restores --restore-file into the target database and then runs checkRestoredStock on the copy;
// exit code 1 on any failure.
int runRestore(const CommandLine& cl, QString& message, const std::function<void(const QString&)>& progress) {
  fb::ConnectParams p;
  p.database = cl.restoreTarget;
  // Without --user the default login is used.
  p.user = cl.user.isEmpty() ? kDefaultLogin : cl.user;
  // The password comes from createDatabasePassword, which is given the command line and std::cin.
  p.password = createDatabasePassword(cl, std::cin);
  try {
    // cl.replace is passed to restoreBackup together with the stock check and the progress
    // callback.
    restoreBackup(cl.restoreFile, p, cl.replace, checkRestoredStock, progress);
  } catch (const std::exception& e) {
    message = QStringLiteral("tovarix: %1 was not restored into %2:\n%3")
                  .arg(cl.restoreFile, p.database, QString::fromUtf8(e.what()));
    return 1;
  }
  message = QStringLiteral("tovarix: %1 restored into %2").arg(cl.restoreFile, p.database);
  return 0;
}

}  // namespace tvx
