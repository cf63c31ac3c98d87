#include "app/Office.h"

namespace tvx {

Office::Office(Seam& seam, ParticipantDialogs& participantDialogs, CatalogueDialogs& catalogueDialogs,
               OrderDialogs& orderDialogs, ReportDialogs& reportDialogs, printing::DocumentSink& documents,
               const QString& programDir,
               const QString& dataDirOverride)
    : core(seam, programDir, dataDirOverride),
      catalogue(core, catalogueDialogs),
      participants(core, catalogue, participantDialogs),
      orders(core, participants, catalogue, orderDialogs),
      orderDocuments(core, participants, catalogue, orders, documents),
      money(core, participants),
      bonuses(core, participants),
      distributorReports(core, catalogue, participants, reportDialogs, documents) {}

DisplayContext Office::displayContext() { return catalogue.displayContext(); }

}  // namespace tvx
