#pragma once
// The office's data as the program works with it: the core and one object per subsystem, wired
// to each other in the order they depend on one another. The main window, its pages and the
// command line work through this.
#include <QString>

#include "bonuses/Bonuses.h"
#include "catalogue/Catalogue.h"
#include "catalogue/GoodsImport.h"
#include "catalogue/PriceLists.h"
#include "data/Core.h"
#include "data/ListModel.h"
#include "money/Money.h"
#include "orders/OrderDocuments.h"
#include "orders/Orders.h"
#include "participants/Participants.h"
#include "reports/StockReports.h"
#include "reports/DistributorReports.h"
#include "reports/MonthReport.h"
#include "reports/TransferImport.h"

namespace tvx {

class Office {
 public:
  // `programDir` is the folder of the program file; `dataDirOverride`, when not empty, is the
  // Data folder. The seams answer every message and dialog the operations ask for; the sink takes
  // every printed or exported document.
  Office(Seam& seam, ParticipantDialogs& participantDialogs, CatalogueDialogs& catalogueDialogs,
         OrderDialogs& orderDialogs, MoneyDialogs& moneyDialogs, BonusDialogs& bonusDialogs,
         StockReportDialogs& stockReportDialogs,
         ReportDialogs& reportDialogs, printing::DocumentSink& documents, const QString& programDir,
         const QString& dataDirOverride = QString());
  Office(const Office&) = delete;
  Office& operator=(const Office&) = delete;

  // How the grids and bound fields show coded columns: the code tables, the price categories'
  // and the currencies' names.
  DisplayContext displayContext();

  // Declared in the order of construction: each is built on those above it.
  Core core;
  Catalogue catalogue;
  PriceLists priceLists;
  GoodsImport goodsImport;
  Participants participants;
  Orders orders;
  OrderDocuments orderDocuments;
  Money money;
  Bonuses bonuses;
  StockReports stockReports;
  DistributorReports distributorReports;
  MonthReport monthReport;
  TransferImport transferImport;
};

}  // namespace tvx
