#pragma once
// The program's only top-level window: the eight pages over the subsystems' lists, their number
// fields, selectors and navigation, the menu and the status bar.
#include <QMainWindow>
#include <QSettings>
#include <QStringList>
#include <QVector>

#include "app/pages/PageServices.h"

class QAction;
class QComboBox;
class QLabel;
class QTabWidget;

namespace tvx {

class Office;
class NumberEdit;

class MainWindow : public QMainWindow, public PageServices {
  Q_OBJECT
 public:
  // Creating the window connects the office's core (unless its creation failed).
  explicit MainWindow(Office& office, QWidget* parent = nullptr);

  QTabWidget* pcMain() const { return pcMain_; }
  QAction* miChangeMainSettings() const { return miChangeMainSettings_; }
  QAction* miChangeSettings() const { return miChangeSettings_; }
  QAction* miAbout() const { return miAbout_; }
  QAction* miExit() const { return miExit_; }
  bool isSetUp() const { return setUp_; }

  // The parallel lists behind the selectors: period codes and store numbers.
  const QStringList& periodCodes() const { return periodCodes_; }
  const QStringList& storeNumbers() const { return storeNumbers_; }

  // The search action of a number field's tag (Enter in the field, or its find button).
  bool runSearch(int tag);  // true when the number was found (or the field is empty)

  // PageServices
  Office& office() override { return office_; }
  void registerNumberField(NumberEdit* field) override;
  void registerPeriodSelector(QComboBox* box) override;
  void registerSupplierSelector(QComboBox* box) override;
  void registerGranteeSelector(QComboBox* box) override;
  void registerStoreNav(const NavButtons& nav) override;
  void registerDistrNav(const NavButtons& nav) override;
  void registerCustNav(const NavButtons& nav) override;
  void storesChanged() override;
  void updateStoreNavigation() override;
  void updateDistrNavigation() override;
  void updateCustomerNavigation() override;
  void reselectCurrent() override;
  int clientWidth() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Keeps the window's size, place and maximised state for the next run (Layout.ini in the Data
  // folder); the first run opens on the design size, which is also the minimum.
  void closeEvent(QCloseEvent* event) override;

 private:
  QSettings layoutSettings() const;
  void buildMenu();
  void buildPages();
  void setUpAfterConnect();
  void pageChanged(int index);
  void fillPeriodSelectors();
  void fillStoreSelectors();
  void selectPeriod(QComboBox* box);
  void selectStore(QComboBox* box, const QString& id);
  void periodChosen(int index);
  void functionKey(int n);
  NumberEdit* numberField(int tag) const;
  // Once no operation runs and no dialog is open, asks whether to connect again after the server
  // was lost (the core's recoverConnection()).
  void recoverConnection();

  Office& office_;
  QTabWidget* pcMain_ = nullptr;
  QLabel* productLine_ = nullptr;
  QAction* miChangeMainSettings_ = nullptr;
  QAction* miChangeSettings_ = nullptr;
  QAction* miAbout_ = nullptr;
  QAction* miExit_ = nullptr;
  bool setUp_ = false;
  bool filling_ = false;

  QStringList periodCodes_;
  QStringList storeNumbers_;
  QVector<NumberEdit*> numberFields_;
  QVector<QComboBox*> periodSelectors_, supplierSelectors_, granteeSelectors_;
  QVector<NavButtons> storeNavs_, distrNavs_, custNavs_;
};

}  // namespace tvx
