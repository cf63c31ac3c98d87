/*
 * Implements the Seam with Qt widgets. Each dialog call opens its window modally under owner().
 * The editors copy the dialog's values back into the caller's struct only when the dialog is
 * accepted, and return false otherwise. Editors that depend on the connection first ask offline(),
 * which stops them before any dialog opens once the connection is lost. Because owner() closes a
 * visible splash screen, the first message or dialog replaces the splash. File pickers, report
 * previews, workbook delivery and a busy-progress runner complete the set.
 */
#include "app/WidgetSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>

#include "app/AboutDialog.h"
#include "bonuses/BonusDialog.h"
#include "ui/FileFilter.h"
#include "ui/MessageDialog.h"
#include "app/MainSettingsDialog.h"
#include "app/SettingsDialog.h"
#include "ui/LogWindow.h"
#include "app/PeriodDialog.h"
#include "catalogue/GoodDialog.h"
#include "catalogue/ImportGoodsDialog.h"
#include "catalogue/PriceListDialog.h"
#include "catalogue/PriceCategoryDialog.h"
#include "catalogue/SerieDialog.h"
#include "app/Office.h"
#include "money/FinDialog.h"
#include "reports/ReviseWindow.h"
#include "orders/ItemsDialog.h"
#include "orders/OrderDialog.h"
#include "participants/CustIdDialog.h"
#include "participants/DistrDialog.h"
#include "participants/RichFindDialog.h"
#include "participants/SelectStoreDialog.h"
#include "participants/StoreDialog.h"
#include "printing/Report.h"
#include "printing/ReportPreview.h"
#include "reports/GoodsWindow.h"
#include "reports/ReservesWindow.h"
#include "reports/BirthdaysWindow.h"
#include "reports/DistrInfoWindow.h"
#include "reports/MonthReportDialog.h"
#include "reports/OrdersWindow.h"
#include "spreadsheet/Delivery.h"

namespace tvx {

WidgetSeam::WidgetSeam(QWidget* window) : window_(window) {}

QWidget* WidgetSeam::owner() const {
  // every message and dialog asks for its owner first: the splash goes before it opens
  if (splash_ && splash_->isVisible()) splash_->close();
  // Prefers the topmost modal dialog, so a message raised from inside a dialog stays above it.
  // Next comes the main window given at construction, then whichever window is active, which may
  // be null.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (window_) return window_;
  return QApplication::activeWindow();
}

bool WidgetSeam::offline(const QString& caption) const {
  // Returns false, so the caller goes on, when there is no office or the connection holds.
  if (!office_ || !office_->core.isConnectionLost()) return false;
  // the core shows that the connection is lost (unless this operation has said so already) and
  // asks about connecting again once the operation is over
  office_->core.showMessageDlg(caption, QString(), kMsgInfo);
  return true;
}

int WidgetSeam::showMessage(const QString& caption, const QString& text, int buttons) {
  // The return value is whatever showMessageDlg reports for the chosen button.
  return showMessageDlg(caption, text, buttons, owner());
}

bool WidgetSeam::editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) {
  MainSettingsDialog dlg(mode, values, hooks, *this, owner());
  // On rejection, `values` keeps what the caller passed in.
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

bool WidgetSeam::editSettings(int mode, DbSettingsValues& values, const SettingsLookups& lookups) {
  SettingsDialog dlg(mode, values, lookups, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

namespace {
// Shared body of the mode-and-caption editors. Each Dialog used here must take (mode, caption,
// values, lookups, seam, owner) and provide values().
template <class Dialog, class Values, class Lookups>
bool runEditor(int mode, const QString& caption, Values& values, const Lookups& lookups, Seam& seam, QWidget* owner) {
  Dialog dlg(mode, caption, values, lookups, seam, owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}
}  // namespace

bool WidgetSeam::editStore(int mode, const QString& caption, StoreValues& values, const ParticipantLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<StoreDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editDistr(int mode, const QString& caption, DistrValues& values, const ParticipantLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<DistrDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editCustIdIs(const QString& caption, CustIdValues& values, const NumberLookups& lookups) {
  if (offline(caption)) return false;
  CustIdDialog dlg(caption, values, lookups, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

QString WidgetSeam::chooseNumberList(const QString& title, const QString& filter, const QString& fileName) {
  // Starts in the home folder with the proposed file name and returns an empty string on cancel.
  return QFileDialog::getOpenFileName(owner(), title, QDir::home().filePath(fileName), filter);
}

QString WidgetSeam::selectStore(const QString& caption, const QVector<QPair<QString, QString>>& stores,
                                const QString& number) {
  SelectStoreDialog dlg(caption, stores, number, *this, owner());
  // A cancel gives an empty string.
  if (dlg.exec() != QDialog::Accepted) return QString();
  return dlg.selectedNumber();
}

bool WidgetSeam::richFind(RichFind& finder) {
  RichFindDialog dlg(finder, owner());
  // No values are copied back here; only whether the dialog was accepted is reported.
  return dlg.exec() == QDialog::Accepted;
}

void WidgetSeam::showDistrInfo(DistrInfoReport& report) {
  DistrInfoWindow w(report, owner());
  w.exec();
}

void WidgetSeam::showBirthdays(BirthdaysReport& report, int currentPeriod) {
  BirthdaysWindow w(report, currentPeriod, owner());
  w.exec();
}

void WidgetSeam::showOrdersReport(OrdersReport& report, const OrdersLaunch& launch) {
  // The launch struct is unpacked into the window's separate arguments.
  OrdersWindow w(report, launch.period, launch.storeId, launch.customerName, launch.normalizeId, owner());
  w.exec();
}

bool WidgetSeam::editMonthReport(MonthReportValues& values, const QVector<QPair<int, QString>>& periods,
                                 const MonthReportRun& run) {
  MonthReportDialog dlg(values, periods, *this, owner());
  // The run is set before exec so the dialog has it for as long as it is open.
  dlg.setRun(run);
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

QString WidgetSeam::chooseTransferFile(const QString& title, const QString& filter, const QString& fileName) {
  return QFileDialog::getOpenFileName(owner(), title, QDir::home().filePath(fileName), filter);
}

bool WidgetSeam::editPriceCategory(int mode, const QString& caption, PriceCategoryValues& values,
                                   const PriceCategoryLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<PriceCategoryDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editSerie(int mode, const QString& caption, SerieValues& values, const CatalogueLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<SerieDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editGood(int mode, const QString& caption, GoodValues& values, const CatalogueLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<GoodDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editOrder(int mode, const QString& caption, OrderValues& values, const OrderLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<OrderDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editItems(const QString& caption, const ItemsContext& context, QVector<ItemLine>& lines) {
  if (offline(caption)) return false;
  ItemsDialog dlg(caption, context, lines, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  lines = dlg.lines();
  return true;
}

bool WidgetSeam::editFin(int mode, const QString& caption, FinValues& values, const FinLookups& lookups) {
  if (offline(caption)) return false;
  return runEditor<FinDialog>(mode, caption, values, lookups, *this, owner());
}

bool WidgetSeam::editBonus(const QString& caption, BonusValues& values, const BonusLookups& lookups) {
  if (offline(caption)) return false;
  BonusDialog dlg(caption, values, lookups, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

bool WidgetSeam::selectCorrection(BonusCorrection& correction) {
  CorrectionDialog dlg(correction, *this, owner());
  if (dlg.exec() != QDialog::Accepted) return false;
  correction = dlg.values();
  return true;
}

QString WidgetSeam::chooseBonusWorkbook() {
  QFileDialog dlg(owner(), QStringLiteral("Импортирование бонусов"), QDir::homePath());
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  setAnyCaseFilter(dlg, QStringLiteral("Файлы MS Excel (*.xls, *.xlsx)"), {QStringLiteral("xls"), QStringLiteral("xlsx")});
  // A cancel and an empty selection both give an empty string; otherwise the first selected file
  // is returned.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
  return dlg.selectedFiles().constFirst();
}

void WidgetSeam::showRevise(const ReviseInputs& inputs) {
  // Without an office there is no core, catalogue or participants to build the report from, so
  // nothing opens.
  if (!office_) return;
  ReviseReport report(office_->core, office_->catalogue, office_->participants, *this, inputs);
  ReviseWindow window(report, office_->participants, office_->catalogue, owner());
  window.exec();
}

bool WidgetSeam::importGoods(GoodsImportValues& values, const GoodsImportChoices& choices, const GoodsImportRun& run) {
  ImportGoodsDialog dlg(values, choices, run, *this, owner());
  // The chooser uses the import dialog as the parent, so the file picker stacks above it. The
  // lambda captures dlg by reference, and dlg lives until this function returns.
  dlg.setFileChooser([&dlg] {
    return QFileDialog::getOpenFileName(&dlg, QString(), QString(), ImportGoodsDialog::kFileFilter);
  });
  if (dlg.exec() != QDialog::Accepted) return false;
  values = dlg.values();
  return true;
}

void WidgetSeam::showPriceList(PriceLists& lists, const PriceListChoice& choice,
                               const QVector<QPair<int, QString>>& categories) {
  PriceListDialog dlg(lists, choice, categories, owner());
  dlg.exec();
}

void WidgetSeam::showReserves(ReservesReport& report) {
  ReservesWindow window(report, owner());
  window.exec();
}

void WidgetSeam::showConsolidatedReserves(ConsolidatedReservesReport& report) {
  ConsolidatedReservesWindow window(report, owner());
  window.exec();
}

void WidgetSeam::showGoods(GoodsReport& report) {
  GoodsWindow window(report, owner());
  window.exec();
}

int WidgetSeam::selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) {
  PeriodDialog dlg(periods, preselectedId, *this, owner());
  // A cancel gives 0, the same value PeriodDialog reports when nothing was chosen.
  if (dlg.exec() != QDialog::Accepted) return 0;
  return dlg.selectedId();
}

void WidgetSeam::showLog(const QStringList& lines) {
  LogWindow dlg(lines, *this, owner());
  // Printing from the log goes through showReport. Its owner() then finds the log window as the
  // active modal widget, so the preview opens over the log.
  dlg.setPrint([this](const QString& text) {
    printing::Report report = printing::logReport(text);
    showReport(report);
  });
  dlg.exec();
}

void WidgetSeam::showReport(printing::Report& report) { printing::showPreview(report, owner()); }

// The path is built by sheet::uniqueWorkbookPath from the export folder and the given name.
QString WidgetSeam::workbookPath(const QString& name) { return sheet::uniqueWorkbookPath(sheet::exportFolder(), name); }

bool WidgetSeam::openWorkbook(const QString& path) {
  // the user is told where the file is, and whether the spreadsheet program could not start
  sheet::deliverWorkbook(*this, path);
  // The result is true whatever deliverWorkbook did.
  return true;
}

void WidgetSeam::showAbout() {
  AboutDialog dlg(owner());
  dlg.exec();
}

QString WidgetSeam::chooseBackupFile(bool save, const QString& proposed) {
  const QString filter = QStringLiteral("Резервные копии (*.fbk);;Все файлы (*)");
  // `save` picks a save dialog over an open dialog. Both start at `proposed` and list .fbk files
  // under the first filter.
  return save ? QFileDialog::getSaveFileName(owner(), QStringLiteral("Резервная копия"), proposed, filter)
              : QFileDialog::getOpenFileName(owner(), QStringLiteral("Восстановить из копии"), proposed, filter);
}

void WidgetSeam::runWithProgress(const QString& caption,
                                 const std::function<void(const std::function<void(const QString&)>&)>& work) {
  // The engine works in this thread and reports line by line; the window repaints at each line.
  QProgressDialog progress(owner());
  progress.setWindowTitle(caption);
  progress.setCancelButton(nullptr);
  // A 0..0 range turns the bar into a busy indicator, and with no cancel button the user cannot
  // stop the work halfway.
  progress.setRange(0, 0);
  // The zero minimum duration, the explicit show and the processEvents call make the window appear
  // before the work starts, not after the usual delay.
  progress.setMinimumDuration(0);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumWidth(480);
  progress.show();
  QApplication::processEvents();
  work([&progress](const QString& line) {
    progress.setLabelText(line.trimmed());
    // User input is excluded while events are processed, so clicks cannot start other actions in
    // the middle of work running in this thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
}

}  // namespace tvx
