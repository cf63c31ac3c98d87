#pragma once
// Page services for testing one main-window page on its own: records what the page registers
// and what it asks of the window.
#include <QComboBox>
#include <QVector>

#include "app/pages/PageServices.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"

namespace tvx::test {

class TestPageServices : public PageServices {
 public:
  // The Office is kept by reference, so it must outlive this object.
  explicit TestPageServices(Office& office) : office_(office) {}
  Office& office() override { return office_; }

  void registerNumberField(NumberEdit* f) override { numberFields.append(f); }
  void registerPeriodSelector(QComboBox* b) override { periodSelectors.append(b); }
  void registerSupplierSelector(QComboBox* b) override { supplierSelectors.append(b); }
  void registerGranteeSelector(QComboBox* b) override { granteeSelectors.append(b); }
  void registerStoreNav(const NavButtons& n) override { storeNavs.append(n); }
  void registerDistrNav(const NavButtons& n) override { distrNavs.append(n); }
  void registerCustNav(const NavButtons& n) override { custNavs.append(n); }

  // Each call adds one to its counter, so a test can check both whether the page asked the window
  // to refresh and how often.
  void storesChanged() override { ++storesChangedCalls; }
  void updateStoreNavigation() override { ++storeNavUpdates; }
  void updateDistrNavigation() override { ++distrNavUpdates; }
  void updateCustomerNavigation() override { ++custNavUpdates; }
  void reselectCurrent() override { ++reselects; }
  int clientWidth() const override { return width; }

  QVector<NumberEdit*> numberFields;
  QVector<QComboBox*> periodSelectors, supplierSelectors, granteeSelectors;
  QVector<NavButtons> storeNavs, distrNavs, custNavs;
  int storesChangedCalls = 0, storeNavUpdates = 0, distrNavUpdates = 0, custNavUpdates = 0, reselects = 0;
  // The width the page sees through clientWidth(). A test may set it before building or resizing a
  // page, and it starts at 768.
  int width = 768;

 private:
  Office& office_;
};

}  // namespace tvx::test
