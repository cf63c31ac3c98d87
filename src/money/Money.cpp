// src/money, the money subsystem: finance movements between stores and payups, with their
// lists and, as they come, their operations, dialogs and seam. It includes src/data, src/util,
// src/ui and the public headers of participants.
//
// This file: the finance and payup lists, which follow the current store and customer.
#include "money/Money.h"

namespace tvx {

Money::Money(Core& core, Participants& participants, QObject* parent)
    : QObject(parent),
      core_(core),
      participants_(participants),
      finances_(QStringLiteral("finances"), core.viewTransaction()),
      payups_(QStringLiteral("payups"), core.viewTransaction()) {
  finances_.setSql(QStringLiteral(
      "select FIN_ID, FIN_STORE_ID, FIN_GRANTEE_ID, FIN_DATE, FIN_PERIOD, FIN_TYPE, FIN_CURRENCY, FIN_SUM, "
      "FIN_PAYDESK, FIN_REMARK, FIN_CR_DATE, FIN_CR_TIME, FIN_ED_DATE, FIN_ED_TIME, FIN_CR_OC, FIN_OC, "
      "%1 as FIN_STORE_NAME, %2 as FIN_GRANTEE_NAME, %3 as FIN_PERIOD_NAME "
      "from FINANCES where (FIN_STORE_ID = :StoreID) order by FIN_ID")
                       .arg(sqlCustName("FIN_STORE_ID"), sqlCustName("FIN_GRANTEE_ID"), sqlPeriodName("FIN_PERIOD")));
  finances_.setKeyFields({QStringLiteral("FIN_ID")});
  payups_.setSql(QStringLiteral(
      "select PU_ID, PU_CUST_ID, PU_SUM, PU_SUM_ON_HAND, PU_DATE, PU_TIME, PU_INITIAL_DATE, PU_FINAL_DATE, "
      "PU_PAYDESK, PU_TYPE, PU_CR_DATE, PU_CR_TIME, PU_LE_DATE, PU_LE_TIME, PU_CR_OC, PU_OC from PAYUPS "
      "where (PU_CUST_ID = :PayupCustID) order by PU_DATE, PU_TIME, PU_ID"));
  payups_.setKeyFields({QStringLiteral("PU_ID")});

  // the finances follow the current store, the payups the current customer, while their pages
  // are shown
  QObject::connect(&participants_, &Participants::currentStoreChanged, this, [this] {
    if (core_.curPage == page::kFinances) finRefresh();
  });
  QObject::connect(&participants_, &Participants::currentCustomerChanged, this, [this] {
    if (core_.curPage == page::kPayups) payupRefresh();
  });
  core_.addListOwner(this);
}

Money::~Money() {
  closeLists();
  core_.removeListOwner(this);
}

void Money::openLists() {
  finRefresh();
  payupRefresh();
}

void Money::closeLists() {
  for (ListDataSet* l : {&payups_, &finances_}) l->release();
}

void Money::finRefresh(int finId) {
  ignoringErrors([&] {
    if (finId == 0 && finances_.current() >= 0) finId = int(finances_.field(QStringLiteral("FIN_ID")).toInt());
    finances_.setParam(QStringLiteral("StoreID"), participants_.currentStoreId());
    reopenAt(finances_, [&] {
      if (finId == 0 || !finances_.locate(QStringLiteral("FIN_ID"), finId)) finances_.last();
    });
  });
}

void Money::payupRefresh(int puId) {
  ignoringErrors([&] {
    payups_.setParam(QStringLiteral("PayupCustID"), participants_.currentCustId());
    reopenAt(payups_, [&] {
      if (puId == 0 || !payups_.locate(QStringLiteral("PU_ID"), puId)) payups_.last();
    });
  });
}

}  // namespace tvx
