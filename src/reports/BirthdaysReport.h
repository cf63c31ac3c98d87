#pragma once
// The birthdays report: the distributors whose birthday (day and month, any year) falls into a
// span of days of the year or into the month of a reporting period, by name, for congratulation
// mailings; printed (form "birthdays") and exported. Opened, it lists every distributor.
//
// A span whose first day comes after its last runs across the end of the year (20 December to
// 10 January). In a year without 29 February a span ending on 28 February takes in those born
// on the 29th. Distributors without a birthday are left out of every span.
#include <QDate>

#include "reports/ReportModel.h"

namespace tvx {

class BirthdaysReport : public ReportModel {
 public:
  BirthdaysReport(Core& core, Catalogue& catalogue, printing::DocumentSink& sink);

  QString caption() const override { return QStringLiteral("Отчет по датам рождения дистрибьюторов"); }
  QVector<ColumnDef> columns() const override;

  // The selection of the next select(): every distributor, the days from `first` to `last`
  // (their years do not count), or the month of a period.
  void selectAll();
  void selectSpan(const QDate& first, const QDate& last);
  void selectPeriod(int period);
  // The conditions as the print and the export state them ("дистрибьюторы с датой рождения в
  // период с 01.02.2027 г. по 28.02.2027 г.; "); empty for every distributor.
  const QString& conditions() const { return conditions_; }

 protected:
  void prepareQuery(ListDataSet& query) override;
  QString form() const override { return QStringLiteral("birthdays"); }
  QString dataSetName() const override { return QStringLiteral("ibqrRepBirthdate"); }
  QString variable(const QString& name) override;
  sheet::ReportExport exportLayout() override;
  sheet::CellValue cell(int record, int code) override;
  QString exportName() const override { return QStringLiteral("Дни рождения"); }

 private:
  void setDays(const QDate& first, const QDate& last);

  bool filtered_ = false;
  int first_ = 0;  // month * 100 + day
  int last_ = 0;
  QString conditions_;
};

}  // namespace tvx
