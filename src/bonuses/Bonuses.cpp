// src/bonuses, the bonuses subsystem: the bonus list and, as they come, the bonus operations. It
// includes src/data, src/util, src/ui and the public headers of participants.
//
// This file: the bonus list in its modes, following the current customer when it shows one
// customer's.
#include "bonuses/Bonuses.h"

namespace tvx {

namespace {
const QString kBonusSelect = QStringLiteral(
    "select BNS_PERIOD_ID, BNS_DISTR_ID, BNS_BASIC_NAME, BNS_DISTR_NAME, BNS_BONUS, BNS_TYPE_CB, BNS_AMOUNT_CB, "
    "BNS_BONUS_ON_HAND, BNS_STORE_ID, BNS_REMARK, BNS_CR_DATE, BNS_CR_TIME, BNS_LE_DATE, BNS_LE_TIME, BNS_CR_OC, "
    "BNS_OC, %1 as BNS_PERIOD_NAME, %2 as BNS_STORE_NAME from BONUSES");
}  // namespace

Bonuses::Bonuses(Core& core, Participants& participants, QObject* parent)
    : QObject(parent), core_(core), participants_(participants), bonuses_(QStringLiteral("bonuses"), core.viewTransaction()) {
  bonuses_.setKeyFields({QStringLiteral("BNS_PERIOD_ID"), QStringLiteral("BNS_DISTR_ID")});
  // one customer's bonuses follow the current customer while their page is shown
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    if (core_.curPage == page::kBonuses && !bonusShowAll) bonusRefresh();
  });
  core_.addListOwner(this);
}

Bonuses::~Bonuses() {
  closeLists();
  core_.removeListOwner(this);
}

void Bonuses::openLists() {
  bonusFilter = true;
  bonusRefresh();
}

void Bonuses::closeLists() { bonuses_.release(); }

void Bonuses::openBonuses(int mode, int period, const QString& id) {
  QString tail;
  switch (mode) {
    case 1: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_BASIC_NAME"); break;
    case 2: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) order by BNS_STORE_ID, BNS_DISTR_NAME"); break;
    case 3: tail = QStringLiteral(" where (BNS_PERIOD_ID = :P) and (BNS_STORE_ID = :S) order by BNS_DISTR_NAME"); break;
    case 4: tail = QStringLiteral(" where (BNS_DISTR_ID = :S) order by BNS_PERIOD_ID"); break;
    default: tail = QStringLiteral(" order by BNS_PERIOD_ID, BNS_DISTR_NAME"); break;
  }
  const QString sql = kBonusSelect.arg(sqlPeriodName("BNS_PERIOD_ID"), sqlCustName("BNS_STORE_ID")) + tail;
  if (bonuses_.sql() != sql) bonuses_.setSql(sql);
  bonuses_.setParam(QStringLiteral("P"), period);
  bonuses_.setParam(QStringLiteral("S"), id);
  reopenAt(bonuses_, [&] { bonuses_.last(); });
}

void Bonuses::bonusRefresh() {
  ignoringErrors([&] {
    if (!bonusShowAll) {
      const QString cust = participants_.currentCustId();
      if (participants_.custGetType(cust) >= 1000) openBonuses(4, core_.curPeriod, cust);
      else openBonuses(3, core_.curPeriod, cust);
    } else {
      openBonuses(2, core_.curPeriod, QString());
    }
  });
}

}  // namespace tvx
