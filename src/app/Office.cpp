/*
 * Builds the office's objects: the core from the seam and folders, then each subsystem on the
 * core, the earlier subsystems and its own dialog seam or document sink. Members are constructed
 * in header declaration order, which this list follows, so every reference passed in points to an
 * object already built.
 */
#include "app/Office.h"

namespace tvx {

Office::Office(Seam& seam, ParticipantDialogs& participantDialogs, CatalogueDialogs& catalogueDialogs,
               OrderDialogs& orderDialogs, MoneyDialogs& moneyDialogs, BonusDialogs& bonusDialogs,
               StockReportDialogs& stockReportDialogs,
               ReportDialogs& reportDialogs, printing::DocumentSink& documents, const QString& programDir,
               const QString& dataDirOverride)
    : core(seam, programDir, dataDirOverride),
      catalogue(core, catalogueDialogs),
      priceLists(core, catalogue, catalogueDialogs, documents),
      goodsImport(core, catalogue, catalogueDialogs),
      participants(core, catalogue, participantDialogs),
      orders(core, participants, catalogue, orderDialogs),
      orderDocuments(core, participants, catalogue, orders, documents),
      money(core, participants, catalogue, moneyDialogs, documents),
      bonuses(core, participants, bonusDialogs, documents),
      stockReports(core, participants, catalogue, documents, stockReportDialogs),
      distributorReports(core, catalogue, participants, reportDialogs, documents),
      monthReport(core, orders, reportDialogs, documents),
      transferImport(core, orders, reportDialogs) {}

// Delegates to the catalogue, which holds the code tables and names this context describes.
DisplayContext Office::displayContext() { return catalogue.displayContext(); }

}  // namespace tvx
