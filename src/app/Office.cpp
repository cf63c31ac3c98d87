#include "app/Office.h"

namespace tvx {

Office::Office(Seam& seam, ParticipantDialogs& participantDialogs, CatalogueDialogs& catalogueDialogs,
               OrderDialogs& orderDialogs, const QString& programDir, const QString& dataDirOverride)
    : core(seam, programDir, dataDirOverride),
      catalogue(core, catalogueDialogs),
      participants(core, catalogue, participantDialogs),
      orders(core, participants, catalogue, orderDialogs),
      money(core, participants),
      bonuses(core, participants) {}

DisplayContext Office::displayContext() {
  DisplayContext ctx;
  ctx.codes = &core.codes;
  ctx.priceCategoryName = [this](const fb::Value& v) { return catalogue.priceCategoryName(v); };
  ctx.currencyName = [this](const fb::Value& v) { return core.currencyName(v); };
  return ctx;
}

}  // namespace tvx
