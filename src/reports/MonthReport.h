#pragma once
// The month report of a store: the distributors and their purchases of a period, written either
// as the two text files the company's site takes (DISTRS.txt, TRANSFER.txt) or as two workbooks,
// and the period's orders marked as sent with a new session, in the one transaction the files
// were read in. The launcher shows the window (through ReportDialogs) and asks its questions;
// the command line makes the report from its options with the same code.
#include <QDate>
#include <QString>

#include "data/Core.h"
#include "orders/Orders.h"
#include "printing/DocumentSink.h"
#include "reports/MonthReportValues.h"
#include "reports/ReportDialogs.h"

namespace tvx {

class MonthReport {
 public:
  MonthReport(Core& core, Orders& orders, ReportDialogs& dialogs, printing::DocumentSink& sink);

  // The window's caption: every message of the report appears under it.
  static QString caption();

  // The launcher: the window, with the current period and the home folder proposed, until the
  // user cancels it or a report has been made (true). Its "Сохранить" asks the questions with the
  // window open; a question not answered Yes, or a report that could not be written, leaves the
  // window open as it was.
  bool monthReport();
  // The questions "Сохранить" asks for the values (marking, ignoring the sessions, the time it
  // takes); true when each was answered Yes. A marking not confirmed sets focusMarkSent.
  bool confirm(MonthReportValues& values);
  // Makes the report without asking: the files or workbooks, the marking when asked for, and the
  // messages. True when the report was written; false, after the message saying why, when it was
  // not (then nothing has been marked).
  bool make(const MonthReportValues& values);
  // Whether the last report made marked its orders as sent.
  bool markedSent() const { return markedSent_; }

  // The selects the report reads. The distributors of a selection (with :FirstDate and :LastDate
  // for RegisteredInPeriod), with every column of the workbook or only the number, sponsor and
  // name of the text file; ordered by level in the sponsor tree, then number.
  static QString distributorsSql(int selection, bool allColumns);
  // The counted purchases of the period :Period: per distributor and article for the text file,
  // per selling store, distributor and article with names and scores for the workbook.
  static QString purchasesSql(bool ignoreSessions, bool workbook);

  // The names of the two text files.
  static constexpr const char* kDistributorsFile = "DISTRS.txt";
  static constexpr const char* kTransferFile = "TRANSFER.txt";

 private:
  struct Period {
    int id = 0;
    QString name;
    QDate first, last;
  };
  bool readPeriod(int id, Period& period);
  void calcCustLevels();
  void writeTextFiles(const MonthReportValues& values, const Period& period);
  void writeWorkbooks(const MonthReportValues& values, const Period& period);

  Core& core_;
  Orders& orders_;
  ReportDialogs& dialogs_;
  printing::DocumentSink& sink_;
  bool markedSent_ = false;
};

}  // namespace tvx
