#pragma once
// Seams for tests: they answer questions and dialogs from a script and record every message and
// dialog. ScriptedSeam stands for the core's seam (messages, settings, periods, log); each
// subsystem's dialogs have a scripted stand-in of their own, so a test fakes only what it uses.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "bonuses/BonusDialogs.h"
#include "catalogue/CatalogueDialogs.h"
#include "catalogue/PriceLists.h"
#include "data/Seam.h"
#include "money/MoneyDialogs.h"
#include "orders/OrderDialogs.h"
#include "participants/ParticipantDialogs.h"
#include "printing/DocumentSink.h"
#include "printing/RenderedDocument.h"
#include "reports/GoodsReport.h"
#include "reports/ReservesReport.h"
#include "reports/StockReportDialogs.h"
#include "reports/ReportDialogs.h"

namespace tvx::test {

struct RecordedMessage {
  QString caption;
  QString text;
  int buttons = 0;
};

class ScriptedSeam : public Seam {
 public:
  // Answers to questions and messages, taken in order; when the script is empty a question
  // is answered with `defaultAnswer` and an information with mrOk.
  std::deque<int> answers;
  int defaultAnswer = mrNo;
  // Runs before each message is answered (e.g. another workstation acting meanwhile).
  std::function<void(const QString& text)> onMessage;

  // Dialog scripts: each entry is the values the "user" saves, or nullopt for Cancel.
  std::deque<std::optional<MainSettingsValues>> mainSettingsDialogs;
  std::deque<std::optional<DbSettingsValues>> settingsDialogs;
  std::deque<int> periodChoices;  // PER_ID chosen, 0 = cancelled
  // What happened.
  std::vector<RecordedMessage> messages;
  std::vector<int> mainSettingsModes, settingsModes;
  std::vector<MainSettingsValues> mainSettingsShown;  // the values each dialog opened with
  std::vector<DbSettingsValues> settingsShown;
  std::vector<QVector<PeriodChoice>> periodListsShown;
  std::vector<int> periodsPreselected;  // the period each choice offered first
  std::vector<QStringList> logs;
  int aboutShown = 0;

  int showMessage(const QString& caption, const QString& text, int buttons) override;
  bool editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) override;
  bool editSettings(int mode, DbSettingsValues& values, const SettingsLookups& lookups) override;
  int selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) override;
  void showLog(const QStringList& lines) override;
  // Files the "user" chooses for copies of the database (empty for Cancel), and the captions of
  // the progress windows shown with the lines they showed.
  std::deque<QString> backupFiles;
  std::vector<std::pair<QString, QStringList>> progressShown;
  QString chooseBackupFile(bool save, const QString& proposed) override;
  void runWithProgress(const QString& caption,
                       const std::function<void(const std::function<void(const QString&)>&)>& work) override;
  void showAbout() override;

  QStringList texts() const;  // texts of all recorded messages, in order
};

// Which editor was opened, in which mode and under which caption.
struct EditorCall {
  int mode;
  QString caption;
};

// The editors: each scripted entry edits the values it is given (nullopt = Cancel); with the
// script empty the user cancels. Every opening is recorded with the values it was shown.
class ScriptedParticipantDialogs : public ParticipantDialogs {
 public:
  std::deque<std::optional<std::function<void(StoreValues&)>>> storeDialogs;
  std::deque<std::optional<std::function<void(DistrValues&)>>> distrDialogs;
  std::vector<EditorCall> editorCalls;
  std::vector<StoreValues> storesShown;
  std::vector<DistrValues> distrsShown;
  std::deque<std::optional<std::function<void(CustIdValues&)>>> custIdDialogs;
  std::vector<CustIdValues> custIdsShown;
  std::deque<QString> numberListFiles;  // the files chosen, in order; empty (or none left) = cancelled
  std::vector<QStringList> numberListDialogs;  // title, filter and proposed name of each opening
  // The store selection dialog: each script entry picks among the stores it is shown, given the
  // number chosen at first (empty: none), and returns the number chosen (nullopt = Cancel); with
  // the script empty the user cancels. Every opening is recorded.
  struct StoreSelection {
    QString caption;
    QVector<QPair<QString, QString>> stores;
    QString number;
    bool transactionActive = false;  // whether the editing transaction was active meanwhile
  };
  std::deque<std::function<std::optional<QString>(const StoreSelection&)>> storeSelections;
  std::vector<StoreSelection> storeSelectionsShown;
  std::function<bool()> editTransactionActive;  // set by the fixture, to record the state above
  // The extended search: each script entry plays the user on the search it is given and returns
  // whether "Выбрать" closed the window; with the script empty the window is closed at once.
  std::deque<std::function<bool(RichFind&)>> richFinds;

  bool editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups& lookups) override;
  bool editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups& lookups) override;
  bool editCustIdIs(const QString& caption, CustIdValues& values, const NumberLookups& lookups) override;
  QString chooseNumberList(const QString& title, const QString& filter, const QString& fileName) override;
  QString selectStore(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                      const QString& number) override;
  bool richFind(RichFind& finder) override;
};

class ScriptedCatalogueDialogs : public CatalogueDialogs {
 public:
  std::deque<std::optional<std::function<void(PriceCategoryValues&)>>> pcDialogs;
  std::deque<std::optional<std::function<void(SerieValues&)>>> serieDialogs;
  std::deque<std::optional<std::function<void(GoodValues&)>>> goodDialogs;
  std::vector<EditorCall> editorCalls;
  std::vector<PriceCategoryValues> pcsShown;
  std::vector<SerieValues> seriesShown;
  std::vector<GoodValues> goodsShown;

  bool editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                         const PriceCategoryLookups& lookups) override;
  bool editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups& lookups) override;
  bool editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups& lookups) override;

  // The price-list window: each script plays the user on it (none: closed at once).
  std::deque<std::function<void(PriceLists&, const PriceListChoice&)>> priceLists;
  void showPriceList(PriceLists& lists, const PriceListChoice& choice,
                     const QVector<QPair<int, QString>>& categories) override;

  // The goods-import window: each script edits the settings it is shown and gives the file chosen
  // (empty: the choice cancelled), which then goes to the import; none left: the window is closed
  // at once. The choices and the progress texts of each opening are recorded.
  std::deque<std::function<QString(GoodsImportValues&)>> goodsImports;
  std::vector<GoodsImportChoices> goodsImportChoices;
  QStringList importProgress;
  bool importGoods(GoodsImportValues& values, const GoodsImportChoices& choices, const GoodsImportRun& run) override;
};

class ScriptedOrderDialogs : public OrderDialogs {
 public:
  std::deque<std::optional<std::function<void(OrderValues&)>>> orderDialogs;
  std::deque<std::optional<std::function<void(const ItemsContext&, QVector<ItemLine>&)>>> itemsDialogs;
  std::vector<EditorCall> editorCalls;
  std::vector<OrderValues> ordersShown;
  std::vector<ItemsContext> itemsContexts;
  std::vector<QString> itemsCaptions;
  std::vector<QVector<ItemLine>> itemsShown;

  bool editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups& lookups) override;
  bool editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) override;
};

class ScriptedMoneyDialogs : public MoneyDialogs {
 public:
  std::deque<std::optional<std::function<void(FinValues&)>>> finDialogs;
  std::vector<EditorCall> editorCalls;
  std::vector<FinValues> finsShown;
  std::vector<FinLookups> finLookupsShown;
  std::vector<ReviseInputs> revisesShown;

  bool editFin(int mode, const QString& caption, FinValues& values, const FinLookups& lookups) override;
  void showRevise(const ReviseInputs& inputs) override { revisesShown.push_back(inputs); }
};

// The bonus dialogs: scripted edits and corrections (nullopt = Cancel; with the script empty the
// user cancels) and workbook choices.
class ScriptedBonusDialogs : public BonusDialogs {
 public:
  std::deque<std::optional<std::function<void(BonusValues&)>>> bonusDialogs;
  std::vector<BonusValues> bonusesShown;
  std::vector<BonusLookups> bonusLookupsShown;
  std::deque<std::optional<BonusCorrection>> corrections;
  std::vector<BonusCorrection> correctionsShown;
  std::deque<QString> workbooks;
  int workbookDialogs = 0;

  bool editBonus(const QString& caption, BonusValues& values, const BonusLookups& lookups) override;
  bool selectCorrection(BonusCorrection& correction) override;
  QString chooseBonusWorkbook() override;
};

// The report windows of the stock reports: each opening is recorded by the report's caption, and
// the next script (if any) plays the user on the report's model.
class ScriptedStockReportDialogs : public StockReportDialogs {
 public:
  std::vector<QString> opened;
  std::deque<std::function<void(ReservesReport&)>> reserves;
  std::deque<std::function<void(ConsolidatedReservesReport&)>> consolidated;
  std::deque<std::function<void(GoodsReport&)>> goods;

  void showReserves(ReservesReport& report) override;
  void showConsolidatedReserves(ConsolidatedReservesReport& report) override;
  void showGoods(GoodsReport& report) override;
};

// The report windows: each opening is recorded and the report is handed to the next script
// entry (the "user" working in the window); with the script empty the window is just closed.
class ScriptedReportDialogs : public ReportDialogs {
 public:
  std::deque<std::function<void(DistrInfoReport&)>> distrInfoScripts;
  std::vector<QString> opened;  // the windows opened, by name, in order

  std::deque<std::function<void(BirthdaysReport&)>> birthdaysScripts;
  void showDistrInfo(DistrInfoReport& report) override;
  std::deque<std::function<void(OrdersReport&)>> ordersScripts;
  std::vector<OrdersLaunch> ordersLaunches;  // what each orders window was opened with
  void showBirthdays(BirthdaysReport& report, int currentPeriod) override;
  void showOrdersReport(OrdersReport& report, const OrdersLaunch& launch) override;

  // The month report window: each entry edits the open window's values and presses "Сохранить"
  // (nullopt = Cancel); the window stays open until the report is made, and with the script
  // empty the user cancels. Every opening is recorded with its values and periods.
  std::deque<std::optional<std::function<void(MonthReportValues&)>>> monthReportDialogs;
  std::vector<MonthReportValues> monthReportsShown;
  std::vector<QVector<QPair<int, QString>>> monthReportPeriods;
  // What each "Сохранить" of the scripts left the values as (focusMarkSent set by a declined marking).
  std::vector<MonthReportValues> monthReportSaves;
  bool editMonthReport(MonthReportValues& values, const QVector<QPair<int, QString>>& periods,
                       const MonthReportRun& run) override;
  // The transfer files chosen, in order; empty (or none left) = cancelled.
  std::deque<QString> transferFiles;
  std::vector<QStringList> transferFileDialogs;  // title, filter and proposed name of each opening
  QString chooseTransferFile(const QString& title, const QString& filter, const QString& fileName) override;
};

// Where the documents of a test go: every report shown is written as PDF, every workbook into a
// folder of its own; opening a workbook gives `openResult`.
class ScriptedDocumentSink : public printing::DocumentSink {
 public:
  QTemporaryDir dir;
  bool openResult = true;
  std::vector<QString> reportForms, reportTitles;
  std::vector<QString> pdfs;  // the PDF of each report shown, in order
  std::vector<printing::RenderedDocument> rendered;  // and its pages as laid out
  std::vector<QString> workbookNames, openedWorkbooks;
  // Runs when a workbook is opened, before the operation goes on (another workstation acting
  // meanwhile).
  std::function<void(const QString& path)> onOpenWorkbook;

  void showReport(printing::Report& report) override;
  QString workbookPath(const QString& name) override;
  bool openWorkbook(const QString& path) override;
};

}  // namespace tvx::test
