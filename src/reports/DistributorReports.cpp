/*
 * Each operation makes its report on the stack from the shared core, catalogue and document sink,
 * and the report lives only for that call. The report is either handed to a ReportDialogs window
 * or selected and then printed or exported at once. The distributor operations first have
 * participants select the distributor, then read its inputs from the distributor list.
 */
#include "reports/DistributorReports.h"

#include "reports/BirthdaysReport.h"
#include "reports/DistrInfoReport.h"
#include "reports/OrdersReport.h"

namespace tvx {

namespace {

const QString kDistrInfoCaption = QStringLiteral("Информация о текущем дистрибьюторе");

}  // namespace

DistributorReports::DistributorReports(Core& core, Catalogue& catalogue, Participants& participants,
                                       ReportDialogs& dialogs, printing::DocumentSink& sink)
    : core_(core), catalogue_(catalogue), participants_(participants), dialogs_(dialogs), sink_(sink) {}

// participants decides whether the distributor is selected; if it is not, an information message
// appears under the distributor-information caption and nothing opens.
bool DistributorReports::selectDistr(const QString& id) {
  if (participants_.distrSelected(id)) return true;
  core_.showMessageDlg(kDistrInfoCaption, QStringLiteral("Дистрибьютор не выбран!"), kMsgInfo);
  return false;
}

namespace {
// Reads the current record of the distributor list, so it is called only after selectDistr has
// succeeded.
DistrInfoInputs currentDistr(Participants& participants, int period) {
  ListDataSet& d = participants.distrList();
  return {d.field(QStringLiteral("DISTR_ID")).toString(), d.field(QStringLiteral("DISTR_IS")).toString(),
          d.field(QStringLiteral("DISTR_NAME")).toString(), period};
}
}  // namespace

bool DistributorReports::distrInfo(const QString& id) {
  if (!selectDistr(id)) return false;
  // the report rolls back, when it ends, only the work it started itself
  DistrInfoReport report(core_, catalogue_, sink_, currentDistr(participants_, core_.curPeriod));
  dialogs_.showDistrInfo(report);
  return true;
}

bool DistributorReports::writeDownline(const QString& id, bool asPdf) {
  if (!selectDistr(id)) return false;
  DistrInfoReport report(core_, catalogue_, sink_, currentDistr(participants_, core_.curPeriod));
  // Built without progress; a database error from the build passes to the caller.
  report.buildTree();
  // Written with the filter the report starts with: kAllLevels and a default-constructed minimum
  // volume.
  return asPdf ? report.printTree() : report.exportTree();
}

void DistributorReports::birthdays() {
  BirthdaysReport report(core_, catalogue_, sink_);
  dialogs_.showBirthdays(report, core_.curPeriod);
}

bool DistributorReports::writeBirthdays(int period, bool asPdf) {
  BirthdaysReport report(core_, catalogue_, sink_);
  report.selectPeriod(period);
  report.select();
  return asPdf ? report.print() : report.exportToExcel();
}

QString DistributorReports::orderCustomerName(const QString& id) {
  // a number that names no customer shows no name
  return participants_.custExists(id) ? participants_.custGetName(id) : QString();
}

OrdersLaunch DistributorReports::ordersLaunch() {
  OrdersLaunch l;
  l.period = core_.curPeriod;
  l.storeId = core_.settings.mainStoreId;
  // Both lambdas capture this, so the launch must not outlive this object.
  l.customerName = [this](const QString& id) { return orderCustomerName(id); };
  l.normalizeId = [this](const QString& id) { return core_.normalizeID(id); };
  return l;
}

void DistributorReports::ordersReport() {
  OrdersReport report(core_, catalogue_, sink_);
  dialogs_.showOrdersReport(report, ordersLaunch());
}

void DistributorReports::salesAnalysis() {
  SalesAnalysisReport report(core_, catalogue_, sink_);
  dialogs_.showOrdersReport(report, ordersLaunch());
}

bool DistributorReports::writeOrders(bool salesAnalysis, int period, const QString& store, const QString& customer,
                                     bool asPdf) {
  OrdersReport orders(core_, catalogue_, sink_);
  SalesAnalysisReport sales(core_, catalogue_, sink_);
  // Both reports are made; the flag chooses which one is filled and written.
  OrdersReport& report = salesAnalysis ? sales : orders;
  OrdersSelection& s = report.selection;
  s.first = s.last = QDate::currentDate();
  s.periodMode = 2;
  s.period = period;
  s.periodName = core_.periodName(period);
  s.storeId = store.isEmpty() ? core_.settings.mainStoreId : store;
  // Shown as "(id) name", with the store's name taken from participants.
  s.storeText = QStringLiteral("(") + s.storeId + QStringLiteral(") ") + participants_.custGetName(s.storeId);
  s.byCustomer = !customer.isEmpty();
  s.customerId = customer;
  // The customer name is looked up only when a customer is given, and it is empty for an unknown
  // number.
  if (s.byCustomer) s.customerName = orderCustomerName(customer);
  report.select();
  return asPdf ? report.print() : report.exportToExcel();
}

void DistributorReports::printCustCard() {
  printing::Report card(QStringLiteral("cust-card"));
  sink_.showReport(card);
}

}  // namespace tvx
