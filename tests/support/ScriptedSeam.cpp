#include "support/ScriptedSeam.h"

#include "printing/Report.h"

namespace tvx::test {

namespace {

// Plays the next script of a queue on the window's arguments; with none left the window closes.
template <class Queue, class... Args>
void playNext(Queue& scripts, Args&... args) {
  // The entry is popped before it runs, so a script that opens the same window again reaches the
  // next entry, not itself.
  if (scripts.empty()) return;
  auto script = std::move(scripts.front());
  scripts.pop_front();
  script(args...);
}

}  // namespace

// The categories are ignored; the script sees only the lists and the choice.
void ScriptedCatalogueDialogs::showPriceList(PriceLists& lists, const PriceListChoice& choice,
                                             const QVector<QPair<int, QString>>&) {
  playNext(priceLists, lists, choice);
}

// The choices are recorded even when no script is left. Whatever path the script returns, even an
// empty one, is handed to run together with a callback that appends each progress text to
// importProgress, and run's result becomes the answer.
bool ScriptedCatalogueDialogs::importGoods(GoodsImportValues& values, const GoodsImportChoices& choices,
                                           const GoodsImportRun& run) {
  goodsImportChoices.push_back(choices);
  if (goodsImports.empty()) return false;
  const auto script = std::move(goodsImports.front());
  goodsImports.pop_front();
  const QString path = script(values);
  return run(values, path, [this](const QString& text) { importProgress << text; });
}

// The caption is recorded before the script plays, so opened lists the window even when no script
// is left.
void ScriptedStockReportDialogs::showReserves(ReservesReport& report) {
  opened.push_back(report.caption());
  playNext(reserves, report);
}

void ScriptedStockReportDialogs::showGoods(GoodsReport& report) {
  opened.push_back(report.caption());
  playNext(goods, report);
}

void ScriptedStockReportDialogs::showConsolidatedReserves(ConsolidatedReservesReport& report) {
  opened.push_back(report.caption());
  playNext(consolidated, report);
}

// The message is recorded and onMessage runs before any answer is taken. Queued answers are used
// first. Otherwise a box whose buttons include the mbYes bit gets defaultAnswer, and any other box
// gets mrOk.
int ScriptedSeam::showMessage(const QString& caption, const QString& text, int buttons) {
  messages.push_back({caption, text, buttons});
  if (onMessage) onMessage(text);
  if (!answers.empty()) {
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  return (buttons & mbYes) ? defaultAnswer : mrOk;
}

// The mode and opening values are recorded before the script is read. A save hook sees the
// scripted values first. If it returns an error, the error goes through showMessage, so it is
// recorded and can use up a queued answer, and values stay unchanged. Only a successful save
// copies the scripted values back.
bool ScriptedSeam::editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) {
  mainSettingsModes.push_back(mode);
  mainSettingsShown.push_back(values);
  if (mainSettingsDialogs.empty()) return false;
  auto next = mainSettingsDialogs.front();
  mainSettingsDialogs.pop_front();
  if (!next) return false;
  // As the real dialog: the save hook runs on Save; a failure is shown and the user then cancels.
  if (hooks.save) {
    const QString err = hooks.save(*next);
    if (!err.isEmpty()) {
      showMessage(QStringLiteral("Изменение основных настроек программы"), err, kMsgInfo);
      return false;
    }
  }
  values = *next;
  return true;
}

// Works like the main settings without a save hook. The lookups are ignored.
bool ScriptedSeam::editSettings(int mode, DbSettingsValues& values, const SettingsLookups&) {
  settingsModes.push_back(mode);
  settingsShown.push_back(values);
  if (settingsDialogs.empty()) return false;
  auto next = settingsDialogs.front();
  settingsDialogs.pop_front();
  if (!next) return false;
  values = *next;
  return true;
}

// The offered list and the preselected id are recorded. With no entry left, 0 is returned as the
// cancelled choice.
int ScriptedSeam::selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) {
  periodListsShown.push_back(periods);
  periodsPreselected.push_back(preselectedId);
  if (periodChoices.empty()) return 0;
  const int c = periodChoices.front();
  periodChoices.pop_front();
  return c;
}

namespace {
// Records the values before the script edits them, so shown holds each dialog's opening state. The
// entry is copied, then popped. A nullopt entry leaves values untouched and returns false.
// Otherwise the function edits values in place and the answer is true.
template <class Values>
bool runScripted(std::deque<std::optional<std::function<void(Values&)>>>& script, std::vector<Values>& shown,
                 Values& values) {
  shown.push_back(values);
  if (script.empty()) return false;
  auto next = script.front();
  script.pop_front();
  if (!next) return false;
  (*next)(values);
  return true;
}
}  // namespace

bool ScriptedParticipantDialogs::editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(storeDialogs, storesShown, values);
}

bool ScriptedParticipantDialogs::editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(distrDialogs, distrsShown, values);
}

// Always recorded with mode 1, since this editor takes no mode.
bool ScriptedParticipantDialogs::editCustIdIs(const QString& caption, CustIdValues& values, const NumberLookups&) {
  editorCalls.push_back({1, caption});
  return runScripted(custIdDialogs, custIdsShown, values);
}

// Recorded as a three-item list: title, filter, proposed name.
QString ScriptedParticipantDialogs::chooseNumberList(const QString& title, const QString& filter,
                                                    const QString& fileName) {
  numberListDialogs.push_back({title, filter, fileName});
  if (numberListFiles.empty()) return QString();
  const QString file = numberListFiles.front();
  numberListFiles.pop_front();
  return file;
}

QString ScriptedParticipantDialogs::selectStore(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                                               const QString& number) {
  // transactionActive is only asked for when the fixture set editTransactionActive, and is false
  // otherwise. The script receives the very record just stored, and nullopt becomes an empty
  // string.
  storeSelectionsShown.push_back({caption, stores, number, editTransactionActive && editTransactionActive()});
  if (storeSelections.empty()) return QString();
  auto next = storeSelections.front();
  storeSelections.pop_front();
  return next(storeSelectionsShown.back()).value_or(QString());
}

// Unlike the other dialogs, nothing is recorded here. Without a script the search closes with
// false.
bool ScriptedParticipantDialogs::richFind(RichFind& finder) {
  if (richFinds.empty()) return false;
  auto next = richFinds.front();
  richFinds.pop_front();
  return next(finder);
}

void ScriptedReportDialogs::showDistrInfo(DistrInfoReport& report) {
  opened.push_back(QStringLiteral("DistrInfo"));
  if (distrInfoScripts.empty()) return;
  auto next = distrInfoScripts.front();
  distrInfoScripts.pop_front();
  next(report);
}

// The current period argument is ignored.
void ScriptedReportDialogs::showBirthdays(BirthdaysReport& report, int) {
  opened.push_back(QStringLiteral("Birthdays"));
  if (birthdaysScripts.empty()) return;
  auto next = birthdaysScripts.front();
  birthdaysScripts.pop_front();
  next(report);
}

// The window stays open across entries. Each entry edits values, and run then gets a copy. That
// copy, including any change run makes to it, is what monthReportSaves records, while values keep
// only the script's edits. For example, with entries e1 and e2 where run fails after e1: e2 edits
// the same values further, run succeeds, the method returns true, and two saves are recorded.
bool ScriptedReportDialogs::editMonthReport(MonthReportValues& values, const QVector<QPair<int, QString>>& periods,
                                           const MonthReportRun& run) {
  monthReportsShown.push_back(values);
  monthReportPeriods.push_back(periods);
  // each script edits the open window and presses "Сохранить"; none left (or a null one) cancels
  for (;;) {
    if (monthReportDialogs.empty()) return false;
    auto next = monthReportDialogs.front();
    monthReportDialogs.pop_front();
    if (!next) return false;
    (*next)(values);
    MonthReportValues saved = values;
    const bool made = run(saved);
    monthReportSaves.push_back(saved);
    if (made) return true;
  }
}

QString ScriptedReportDialogs::chooseTransferFile(const QString& title, const QString& filter, const QString& fileName) {
  transferFileDialogs.push_back({title, filter, fileName});
  if (transferFiles.empty()) return QString();
  const QString file = transferFiles.front();
  transferFiles.pop_front();
  return file;
}

// The launch is recorded even when no script is left.
void ScriptedReportDialogs::showOrdersReport(OrdersReport& report, const OrdersLaunch& launch) {
  opened.push_back(QStringLiteral("Orders"));
  ordersLaunches.push_back(launch);
  if (ordersScripts.empty()) return;
  auto next = ordersScripts.front();
  ordersScripts.pop_front();
  next(report);
}

bool ScriptedCatalogueDialogs::editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                                                 const PriceCategoryLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(pcDialogs, pcsShown, values);
}

bool ScriptedCatalogueDialogs::editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(serieDialogs, seriesShown, values);
}

bool ScriptedCatalogueDialogs::editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(goodDialogs, goodsShown, values);
}

bool ScriptedOrderDialogs::editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups&) {
  editorCalls.push_back({mode, caption});
  return runScripted(orderDialogs, ordersShown, values);
}

// Also records the lookups each finance editor was given.
bool ScriptedMoneyDialogs::editFin(int mode, const QString& caption, FinValues& values, const FinLookups& lookups) {
  editorCalls.push_back({mode, caption});
  finLookupsShown.push_back(lookups);
  return runScripted(finDialogs, finsShown, values);
}

// The caption is ignored and no editor call is recorded.
bool ScriptedBonusDialogs::editBonus(const QString&, BonusValues& values, const BonusLookups& lookups) {
  bonusLookupsShown.push_back(lookups);
  return runScripted(bonusDialogs, bonusesShown, values);
}

// Records the correction offered. A scripted correction replaces it wholesale.
bool ScriptedBonusDialogs::selectCorrection(BonusCorrection& correction) {
  correctionsShown.push_back(correction);
  if (corrections.empty()) return false;
  const std::optional<BonusCorrection> next = corrections.front();
  corrections.pop_front();
  if (!next) return false;
  correction = *next;
  return true;
}

// Counts every opening, cancelled ones too.
QString ScriptedBonusDialogs::chooseBonusWorkbook() {
  ++workbookDialogs;
  if (workbooks.empty()) return QString();
  const QString next = workbooks.front();
  workbooks.pop_front();
  return next;
}

// Records caption, context and lines before the edit. The script gets the context and edits the
// lines in place.
bool ScriptedOrderDialogs::editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) {
  itemsCaptions.push_back(caption);
  itemsContexts.push_back(context);
  itemsShown.push_back(lines);
  if (itemsDialogs.empty()) return false;
  auto next = itemsDialogs.front();
  itemsDialogs.pop_front();
  if (!next) return false;
  (*next)(context, lines);
  return true;
}

void ScriptedSeam::showLog(const QStringList& lines) { logs.push_back(lines); }
void ScriptedSeam::showAbout() { ++aboutShown; }

QStringList ScriptedSeam::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

// The file number is pdfs.size() + 1, so the first report is report-1.pdf. The PDF is written
// before rendering, keeping pdfs and rendered aligned index by index.
void ScriptedDocumentSink::showReport(printing::Report& report) {
  reportForms.push_back(report.form());
  reportTitles.push_back(report.title());
  const QString path = dir.filePath(QStringLiteral("report-%1.pdf").arg(pdfs.size() + 1));
  report.writePdf(path);
  pdfs.push_back(path);
  rendered.push_back(report.render());
}

// The name is recorded first, so the number counts this call: the first workbook is
// workbook-1.xlsx. The name itself does not appear in the path.
QString ScriptedDocumentSink::workbookPath(const QString& name) {
  workbookNames.push_back(name);
  return dir.filePath(QStringLiteral("workbook-%1.xlsx").arg(workbookNames.size()));
}

// The hook runs before openResult is returned.
bool ScriptedDocumentSink::openWorkbook(const QString& path) {
  openedWorkbooks.push_back(path);
  if (onOpenWorkbook) onOpenWorkbook(path);
  return openResult;
}

// The save flag and proposed name are ignored.
QString ScriptedSeam::chooseBackupFile(bool, const QString&) {
  if (backupFiles.empty()) return QString();
  const QString f = backupFiles.front();
  backupFiles.pop_front();
  return f;
}

// The callback holds the entry's index, not a reference. It therefore stays valid if work opens
// another progress window and the vector grows.
void ScriptedSeam::runWithProgress(const QString& caption,
                                   const std::function<void(const std::function<void(const QString&)>&)>& work) {
  progressShown.push_back({caption, {}});
  const size_t at = progressShown.size() - 1;
  work([this, at](const QString& line) { progressShown[at].second << line; });
}

}  // namespace tvx::test
