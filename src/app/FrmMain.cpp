/*
 * Builds the main window (a menu, eight tab pages and a status line) and serves as the hub for the
 * widgets the register methods collect. Number fields, period and store combo boxes, and
 * navigation button sets are kept in lists and wired to the data module. The window refills or
 * reselects them when periods, stores or the current page change. Once the data module connects,
 * setUpAfterConnect fills the selectors, shows the tabs and sets setUp_; only after that does a
 * tab switch reload that page's data. The filling_ flag marks list rebuilds so periodChosen
 * ignores them.
 */
#include "app/FrmMain.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "app/ConstTovarix.h"
#include "app/pages/BonusesPage.h"
#include "app/pages/CustomersPage.h"
#include "app/pages/FinancesPage.h"
#include "app/pages/OrdersPage.h"
#include "app/pages/PayupsPage.h"
#include "app/pages/PriceListPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "app/widgets/NumberEdit.h"
#include "data/DataDM.h"

namespace tvx {

namespace {
// Page codes in tab order: tab index i becomes dm_.CurPage = kPageCodes[i], e.g. index 1 (orders)
// gives 20. The table must stay in step with the add order in buildPages.
constexpr int kPageCodes[] = {10, 20, 30, 40, 50, 60, 70, 80};
// Index of the payups tab, the fourth added in buildPages; reordering the tabs means changing it.
constexpr int kPayupsPage = 3;

// Caption and body of the message runSearch shows when nothing matches.
struct SearchText {
  const char* caption;
  const char* notFound;
};
// Captions and texts of the unsuccessful searches, by the number field's tag.
SearchText searchText(int tag) {
  // Tags 1 and 5 mean stores, 2 distributors, 4 suppliers and 6 recipients. Every other tag,
  // including 3, 7 and 8, which runSearch uses for customers, gets the customer texts.
  switch (tag) {
    case 1:
    case 5: return {"Поиск склада по номеру", "Склад не найден!"};
    case 2: return {"Поиск дистрибьютора по номеру", "Дистрибьютор не найден!"};
    case 4: return {"Поиск поставщика по номеру", "Поставщик не найден!"};
    case 6: return {"Поиск получателя по номеру", "Получатель не найден!"};
    default: return {"Поиск покупателя по номеру", "Покупатель не найден!"};
  }
}
}  // namespace

// Pages are built before connecting, so fields they register while being built are already in the
// lists setUpAfterConnect fills. If initialisation or the connection fails, the tabs stay hidden
// and setUp_ stays false.
TMainFRM::TMainFRM(TDataDM& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName(QStringLiteral("MainFRM"));
  setWindowTitle(kProductTitle);
  buildMenu();
  buildPages();

  productLine_ = new QLabel(kProductTitle, this);
  productLine_->setObjectName(QStringLiteral("sbrMainPanel"));
  statusBar()->setObjectName(QStringLiteral("sbrMain"));
  statusBar()->addWidget(productLine_, 1);
  // Filtering both the status bar and its label lets a double click on either open the About box
  // (see eventFilter).
  statusBar()->installEventFilter(this);
  productLine_->installEventFilter(this);

  // navigation buttons follow their lists whatever moved them
  connect(&dm_.ibqrStoresID, &ListDataSet::currentChanged, this, &TMainFRM::updateStoreNavigation);
  connect(&dm_.ibqrStoresID, &ListDataSet::reopened, this, &TMainFRM::updateStoreNavigation);
  connect(&dm_.ibqrDistrsID, &ListDataSet::currentChanged, this, &TMainFRM::updateDistrNavigation);
  connect(&dm_.ibqrDistrsID, &ListDataSet::reopened, this, &TMainFRM::updateDistrNavigation);
  connect(&dm_.ibqrCustsID, &ListDataSet::currentChanged, this, &TMainFRM::updateCustomerNavigation);
  connect(&dm_.ibqrCustsID, &ListDataSet::reopened, this, &TMainFRM::updateCustomerNavigation);

  if (!dm_.InitError && dm_.Connect()) setUpAfterConnect();

  // The height adds the menu and status bars to a 552-pixel client area, e.g. 552 + 22 + 20 = 594
  // for bars of those heights. That size also becomes the minimum.
  resize(768, 552 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  setMinimumSize(size());
}

void TMainFRM::buildMenu() {
  QMenu* miSettings = menuBar()->addMenu(QStringLiteral("Настройки"));
  miSettings->setObjectName(QStringLiteral("miSettings"));
  miChangeMainSettings_ = miSettings->addAction(QStringLiteral("Изменить основные настройки"));
  miChangeMainSettings_->setObjectName(QStringLiteral("miChangeMainSettings"));
  miChangeSettings_ = miSettings->addAction(QStringLiteral("Изменить дополнительные настройки"));
  miChangeSettings_->setObjectName(QStringLiteral("miChangeSettings"));
  // Enabled only in setUpAfterConnect, so the additional settings need a live connection, while
  // the main settings can be opened without one.
  miChangeSettings_->setEnabled(false);
  QMenu* miHelp = menuBar()->addMenu(QStringLiteral("Справка"));
  miHelp->setObjectName(QStringLiteral("miHelp"));
  miAbout_ = miHelp->addAction(QStringLiteral("О программе..."));
  miAbout_->setObjectName(QStringLiteral("miAbout"));
  miExit_ = menuBar()->addAction(QStringLiteral("Выход"));
  miExit_->setObjectName(QStringLiteral("miExit"));

  connect(miChangeMainSettings_, &QAction::triggered, this, [this] { dm_.EditMainSettings(1); });
  connect(miChangeSettings_, &QAction::triggered, this, [this] { dm_.EditSettings(1); });
  connect(miAbout_, &QAction::triggered, this, [this] { dm_.seam().showAbout(); });
  connect(miExit_, &QAction::triggered, this, &QWidget::close);
}

void TMainFRM::buildPages() {
  pcMain_ = new QTabWidget(this);
  pcMain_->setObjectName(QStringLiteral("pcMain"));
  auto add = [this](QWidget* page, const char* name, const char* caption) {
    page->setObjectName(QLatin1String(name));
    pcMain_->addTab(page, QString::fromUtf8(caption));
  };
  // This add order defines the tab indexes that kPageCodes and kPayupsPage rely on.
  add(new TCustomersPage(*this, pcMain_), "tsCustomers", "Покупатели");
  add(new TOrdersPage(*this, pcMain_), "tsOrders", "Заказы");
  add(new TFinancesPage(*this, pcMain_), "tsFinances", "Финансы");
  add(new TPayupsPage(*this, pcMain_), "tsPayups", "Выплаты");
  add(new TBonusesPage(*this, pcMain_), "tsBonuses", "Бонусы");
  add(new TPriceListPage(*this, pcMain_), "tsPriceList", "Прайс-лист");
  add(new TReportsPage(*this, pcMain_), "tsReports", "Отчеты");
  add(new TSettingsPage(*this, pcMain_), "tsSettings", "Настройки");
  // The payups page stays disabled and out of sight for the whole run.
  pcMain_->setTabEnabled(kPayupsPage, false);
  pcMain_->setTabVisible(kPayupsPage, false);
  // Hidden until setUpAfterConnect, so without a connection the window shows only the menu and
  // status bar.
  pcMain_->setVisible(false);
  setCentralWidget(pcMain_);
  connect(pcMain_, &QTabWidget::currentChanged, this, &TMainFRM::pageChanged);
}

void TMainFRM::setUpAfterConnect() {
  fillPeriodSelectors();
  fillStoreSelectors();
  // Every registered number field takes the id length from the loaded settings.
  for (TNumberEdit* f : numberFields_) f->setMaxIdLength(dm_.Settings.idLength);
  pcMain_->setCurrentIndex(0);
  pcMain_->setVisible(true);
  // Set by hand because the first added tab is already current, so setCurrentIndex(0) emits no
  // currentChanged and pageChanged would not run.
  dm_.CurPage = 10;
  miChangeSettings_->setEnabled(true);
  updateStoreNavigation();
  updateDistrNavigation();
  updateCustomerNavigation();
  // Set last, so pageChanged starts reloading page data only after everything above is done.
  setUp_ = true;
}

// ------------------------------------------------------------------ registration

void TMainFRM::registerNumberField(TNumberEdit* field) {
  numberFields_.append(field);
  // The normalizer lets the field reformat typed ids the same way runSearch does before searching.
  field->normalizer = [this](const QString& s) { return dm_.NormalizeID(s); };
  connect(field, &TNumberEdit::searchRequested, this, &TMainFRM::runSearch);
  connect(field, &TNumberEdit::functionKey, this, &TMainFRM::functionKey);
}

void TMainFRM::registerPeriodSelector(QComboBox* box) {
  periodSelectors_.append(box);
  // activated fires only on a user choice, so the index changes made by the fill and select
  // methods do not reach periodChosen.
  connect(box, &QComboBox::activated, this, &TMainFRM::periodChosen);
}

void TMainFRM::registerSupplierSelector(QComboBox* box) {
  supplierSelectors_.append(box);
  connect(box, &QComboBox::activated, this, [this](int i) {
    // The bounds check covers an empty store list. Combo rows match storeNumbers_ one for one
    // because fillStoreSelectors fills both in the same loop.
    if (i >= 0 && i < storeNumbers_.size()) dm_.CurSupplier = storeNumbers_[i];
  });
}

void TMainFRM::registerGranteeSelector(QComboBox* box) {
  granteeSelectors_.append(box);
  connect(box, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && i < storeNumbers_.size()) dm_.CurGrantee = storeNumbers_[i];
  });
}

namespace {
// Connects each button of the set that is present to its move and skips null ones. The callers fix
// Move as std::function so that four lambdas of distinct types fit one parameter type.
template <class Move>
void wireNav(QObject* ctx, const NavButtons& nav, Move first, Move prior, Move next, Move last) {
  if (nav.first) QObject::connect(nav.first, &QAbstractButton::clicked, ctx, first);
  if (nav.prior) QObject::connect(nav.prior, &QAbstractButton::clicked, ctx, prior);
  if (nav.next) QObject::connect(nav.next, &QAbstractButton::clicked, ctx, next);
  if (nav.last) QObject::connect(nav.last, &QAbstractButton::clicked, ctx, last);
}
}  // namespace

void TMainFRM::registerStoreNav(const NavButtons& nav) {
  storeNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { dm_.StoreFirst(); }, [this] { dm_.StorePrior(); }, [this] { dm_.StoreNext(); },
             [this] { dm_.StoreLast(); });
  // Sets the new buttons' state at once instead of waiting for the next move in the list.
  updateNavButtons(dm_.ibqrStoresID, nav);
}

void TMainFRM::registerDistrNav(const NavButtons& nav) {
  distrNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { dm_.DistrFirst(); }, [this] { dm_.DistrPrior(); }, [this] { dm_.DistrNext(); },
             [this] { dm_.DistrLast(); });
  updateNavButtons(dm_.ibqrDistrsID, nav);
}

void TMainFRM::registerCustNav(const NavButtons& nav) {
  custNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { dm_.CustFirst(); }, [this] { dm_.CustPrior(); }, [this] { dm_.CustNext(); },
             [this] { dm_.CustLast(); });
  updateNavButtons(dm_.ibqrCustsID, nav);
}

// Runs on each current-record move or reopen of the list (see constructor) and after every page
// change.
void TMainFRM::updateStoreNavigation() {
  for (const NavButtons& n : storeNavs_) updateNavButtons(dm_.ibqrStoresID, n);
}
void TMainFRM::updateDistrNavigation() {
  for (const NavButtons& n : distrNavs_) updateNavButtons(dm_.ibqrDistrsID, n);
}
void TMainFRM::updateCustomerNavigation() {
  for (const NavButtons& n : custNavs_) updateNavButtons(dm_.ibqrCustsID, n);
}

void TMainFRM::storesChanged() {
  fillStoreSelectors();
  updateStoreNavigation();
}

int TMainFRM::clientWidth() const { return width(); }

// ------------------------------------------------------------------ selectors

void TMainFRM::fillPeriodSelectors() {
  // Marks the rebuild so periodChosen ignores index changes made meanwhile.
  filling_ = true;
  periodCodes_.clear();
  for (QComboBox* b : periodSelectors_) b->clear();
  // A closed query counts as zero rows, leaving the selectors empty with nothing selected.
  const int n = dm_.ibqrPeriods.isOpen() ? dm_.ibqrPeriods.recordCount() : 0;
  for (int r = 0; r < n; ++r) {
    const QString name = dm_.ibqrPeriods.value(r, QStringLiteral("PER_SHOT_NAME")).toString();
    // Row r of periodCodes_ matches row r of every period combo, so a combo index maps straight to
    // a PER_ID.
    periodCodes_ << dm_.ibqrPeriods.value(r, QStringLiteral("PER_ID")).toString();
    for (QComboBox* b : periodSelectors_) b->addItem(name);
  }
  // Also moves the query's current record onto the current period.
  if (dm_.ibqrPeriods.isOpen()) dm_.ibqrPeriods.locate(QStringLiteral("PER_ID"), dm_.CurPeriod);
  for (QComboBox* b : periodSelectors_) selectPeriod(b);
  filling_ = false;
}

void TMainFRM::selectPeriod(QComboBox* box) {
  // indexOf gives -1 when the current period is not listed, which leaves the combo with no
  // selection.
  box->setCurrentIndex(int(periodCodes_.indexOf(QString::number(dm_.CurPeriod))));
}

void TMainFRM::fillStoreSelectors() {
  filling_ = true;
  dm_.StoreRefresh(dm_.CurrentStoreId());
  storeNumbers_.clear();
  // Supplier and recipient combos share one store list, and each item reads "(id) name", e.g. id
  // 001 named Main gives "(001) Main".
  for (QComboBox* b : supplierSelectors_ + granteeSelectors_) b->clear();
  for (const auto& [id, name] : dm_.StoresWithNames()) {
    storeNumbers_ << id;
    const QString item = QStringLiteral("(") + id + QStringLiteral(") ") + name;
    for (QComboBox* b : supplierSelectors_ + granteeSelectors_) b->addItem(item);
  }
  for (QComboBox* b : supplierSelectors_) selectStore(b, dm_.CurSupplier);
  for (QComboBox* b : granteeSelectors_) selectStore(b, dm_.CurGrantee);
  filling_ = false;
}

void TMainFRM::selectStore(QComboBox* box, const QString& id) { box->setCurrentIndex(int(storeNumbers_.indexOf(id))); }

// Points every selector back at the data module's current period, supplier and recipient without
// refilling the lists.
void TMainFRM::reselectCurrent() {
  for (QComboBox* b : periodSelectors_) selectPeriod(b);
  for (QComboBox* b : supplierSelectors_) selectStore(b, dm_.CurSupplier);
  for (QComboBox* b : granteeSelectors_) selectStore(b, dm_.CurGrantee);
}

void TMainFRM::periodChosen(int index) {
  // Skips rebuilds and out-of-range indexes, including -1 from an empty combo.
  if (filling_ || index < 0 || index >= periodCodes_.size()) return;
  dm_.CurPeriod = periodCodes_[index].toInt();
  // The new period changes what is on screen only on the orders (20) and bonus (50) pages;
  // elsewhere it is just stored.
  if (dm_.CurPage == 20) dm_.OrdersRefresh();
  else if (dm_.CurPage == 50) dm_.BonusRefresh();
}

// ------------------------------------------------------------------ number fields

TNumberEdit* TMainFRM::numberField(int tag) const {
  // Linear scan; if two fields share a tag, the first registered one is used.
  for (TNumberEdit* f : numberFields_)
    if (f->tag() == tag) return f;
  return nullptr;
}

void TMainFRM::runSearch(int tag) {
  TNumberEdit* field = numberField(tag);
  // An empty field starts no search and shows no message.
  if (!field || field->text().isEmpty()) return;
  const QString id = dm_.NormalizeID(field->text());
  // The normalised id is written back, so the field shows the exact form that was searched for.
  field->setText(id);
  bool found = false;
  switch (tag) {
    case 1:
    case 5: found = dm_.StoreLocate(id); break;
    case 2: found = dm_.DistrLocate(id); break;
    case 3:
    case 7:
    case 8: found = dm_.CustLocate(id); break;
    case 4:
    case 6: {
      // Suppliers and recipients are looked up in the loaded store list, not in the data module. A
      // hit sets the current value and moves every combo of that kind to it.
      const int i = int(storeNumbers_.indexOf(id));
      found = i >= 0;
      if (found) {
        if (tag == 4) {
          dm_.CurSupplier = id;
          for (QComboBox* b : supplierSelectors_) b->setCurrentIndex(i);
        } else {
          dm_.CurGrantee = id;
          for (QComboBox* b : granteeSelectors_) b->setCurrentIndex(i);
        }
      }
      break;
    }
    // Unknown tags return silently, without the not-found message.
    default: return;
  }
  if (!found) {
    const SearchText t = searchText(tag);
    dm_.ShowMessageDlg(QString::fromUtf8(t.caption), QString::fromUtf8(t.notFound), kMsgInfo);
  }
}

void TMainFRM::functionKey(int n) {
  // F2, F3 and F4 in the customer field press the order buttons, when those can be pressed
  static const char* const buttons[] = {"orsbOrderNew", "orsbOrderEdit", "orsbItemsEdit"};
  if (n < 2 || n > 4) return;
  // F2, F3 and F4 map to the first, second and third name. The button is looked up by object name
  // anywhere under the window, so renaming it on its page silently disables the key.
  if (auto* b = findChild<QAbstractButton*>(QLatin1String(buttons[n - 2])); b && b->isEnabled()) b->click();
}

// ------------------------------------------------------------------ pages

void TMainFRM::pageChanged(int index) {
  // Guards against indexes outside kPageCodes, such as -1 when no tab is current.
  if (index < 0 || index >= int(std::size(kPageCodes))) return;
  dm_.CurPage = kPageCodes[index];
  // Before setup only CurPage is tracked, so nothing is reloaded without a connection.
  if (!setUp_) return;
  // Each page reloads what it shows. Customers (10) reloads stores and distributors, orders (20)
  // customers and periods, finances (30) stores and periods, and bonuses (50) customers and
  // periods. The other pages reload nothing here.
  switch (dm_.CurPage) {
    case 10:
      fillStoreSelectors();
      dm_.DistrRefresh();
      break;
    case 20:
      dm_.CustRefresh();
      fillPeriodSelectors();
      reselectCurrent();
      break;
    case 30:
      dm_.StoreRefresh();
      fillPeriodSelectors();
      reselectCurrent();
      break;
    case 50:
      dm_.CustRefresh();
      fillPeriodSelectors();
      break;
    default:
      break;
  }
  // The buttons are updated after any reload, since reloading may have moved or emptied the lists.
  updateStoreNavigation();
  updateDistrNavigation();
  updateCustomerNavigation();
}

bool TMainFRM::eventFilter(QObject* watched, QEvent* event) {
  // Only double clicks on the status bar or its label are consumed, opening About; every other
  // event goes to the base class.
  if (event->type() == QEvent::MouseButtonDblClick && (watched == statusBar() || watched == productLine_)) {
    dm_.seam().showAbout();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tvx
