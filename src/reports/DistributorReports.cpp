#include "reports/DistributorReports.h"

#include "reports/BirthdaysReport.h"
#include "reports/DistrInfoReport.h"

namespace tvx {

namespace {

const QString kDistrInfoCaption = QStringLiteral("Информация о текущем дистрибьюторе");

}  // namespace

DistributorReports::DistributorReports(Core& core, Catalogue& catalogue, Participants& participants,
                                       ReportDialogs& dialogs, printing::DocumentSink& sink)
    : core_(core), catalogue_(catalogue), participants_(participants), dialogs_(dialogs), sink_(sink) {}

bool DistributorReports::selectDistr(const QString& id) {
  if (participants_.distrSelected(id)) return true;
  core_.showMessageDlg(kDistrInfoCaption, QStringLiteral("Дистрибьютор не выбран!"), kMsgInfo);
  return false;
}

namespace {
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
  report.buildTree();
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

void DistributorReports::printCustCard() {
  printing::Report card(QStringLiteral("cust-card"));
  sink_.showReport(card);
}

}  // namespace tvx
