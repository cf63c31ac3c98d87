#pragma once
// What the main window offers its pages: the office, the number-field search actions, the
// shared selectors and navigation buttons, and the window's client width for the stretching rules.
#include <QString>

#include "ui/Binding.h"

class QComboBox;
class QWidget;

namespace tvx {

class Office;
class NumberEdit;

class PageServices {
 public:
  virtual ~PageServices() = default;
  virtual Office& office() = 0;

  // A number field of a page: the window sets its maximum length and normaliser at set-up and
  // runs the search action of its tag on Enter (and the order keys of `oedCustID`).
  virtual void registerNumberField(NumberEdit* field) = 0;
  // Period selectors ("Заказы", "Финансы", "Бонусы") and the supplier / grantee selectors; the
  // window fills them and handles the user's choice.
  virtual void registerPeriodSelector(QComboBox* box) = 0;
  virtual void registerSupplierSelector(QComboBox* box) = 0;
  virtual void registerGranteeSelector(QComboBox* box) = 0;
  // Navigation buttons of the store, distributor and customer number lists; the window enables
  // them after every move and wires them to the moves.
  virtual void registerStoreNav(const NavButtons& nav) = 0;
  virtual void registerDistrNav(const NavButtons& nav) = 0;
  virtual void registerCustNav(const NavButtons& nav) = 0;

  // After an operation changed the stores: rebuild the supplier and grantee selectors and update
  // store navigation.
  virtual void storesChanged() = 0;
  virtual void updateStoreNavigation() = 0;
  virtual void updateDistrNavigation() = 0;
  virtual void updateCustomerNavigation() = 0;
  // Select the current period, supplier and grantee in their selectors again.
  virtual void reselectCurrent() = 0;

  // Client width W of the main window, which the stretching rules measure from.
  virtual int clientWidth() const = 0;
};

}  // namespace tvx
