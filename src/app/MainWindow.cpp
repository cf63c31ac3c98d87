/*
 * Builds the single main window (menu, eight tab pages, status bar) and serves the pages as their
 * PageServices: number fields, period, supplier and grantee combo boxes and navigation button sets
 * are registered into vectors and then filled, selected and enabled together. The tab widget stays
 * hidden until the core connects. setUpAfterConnect then fills the selectors, sets the fields'
 * maximum length, shows the pages and sets setUp_, after which each page change re-reads that
 * page's lists. A combo box's index is an index into periodCodes_ or storeNumbers_, and filling_
 * marks the time those lists are rebuilt. A lost connection arrives as a queued signal and is
 * handled once no dialog is open.
 */
#include "app/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "app/Product.h"
#include "app/pages/BonusesPage.h"
#include "app/pages/CustomersPage.h"
#include "app/pages/FinancesPage.h"
#include "app/pages/OrdersPage.h"
#include "app/pages/PayupsPage.h"
#include "app/pages/PriceListPage.h"
#include "app/pages/ReportsPage.h"
#include "app/pages/SettingsPage.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"

namespace tvx {

namespace {
// Tab index to page code, used by pageChanged; the order must match the add() calls in buildPages.
// The hidden payups tab still holds index 3.
constexpr int kPageCodes[] = {page::kCustomers, page::kOrders, page::kFinances, page::kPayups,
                               page::kBonuses, page::kPriceList, page::kReports, page::kSettings};
// Tab index of the payups page, the fourth add() in buildPages, matching kPageCodes[3].
constexpr int kPayupsPage = 3;

struct SearchText {
  const char* caption;
  const char* notFound;
};
// Captions and texts of the unsuccessful searches, by the number field's tag.
SearchText searchText(int tag) {
  // Tags 3, 7 and 8 fall to the default customer texts. runSearch asks for these texts only after
  // one of the tags 1 to 8 was searched and not found.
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

// The menu and the pages are built before the connection attempt, because setUpAfterConnect
// enables miChangeSettings_ and shows pcMain_.
MainWindow::MainWindow(Office& office, QWidget* parent) : QMainWindow(parent), office_(office) {
  setObjectName(QStringLiteral("MainFRM"));
  setWindowTitle(kProductTitle);
  buildMenu();
  buildPages();

  productLine_ = new QLabel(kProductTitle, this);
  productLine_->setObjectName(QStringLiteral("sbrMainPanel"));
  statusBar()->setObjectName(QStringLiteral("sbrMain"));
  statusBar()->addWidget(productLine_, 1);
  // The filter goes on both widgets because a double-click on the label reaches the label, not the
  // bar; eventFilter answers either one with the About box.
  statusBar()->installEventFilter(this);
  productLine_->installEventFilter(this);

  // navigation buttons follow their lists whatever moved them
  connect(&office_.participants.storeNumberList(), &ListDataSet::currentChanged, this, &MainWindow::updateStoreNavigation);
  // reopened is watched as well as currentChanged, so the buttons are right again after a list is
  // read anew and not only after its row moves.
  connect(&office_.participants.storeNumberList(), &ListDataSet::reopened, this, &MainWindow::updateStoreNavigation);
  connect(&office_.participants.distrNumberList(), &ListDataSet::currentChanged, this, &MainWindow::updateDistrNavigation);
  connect(&office_.participants.distrNumberList(), &ListDataSet::reopened, this, &MainWindow::updateDistrNavigation);
  connect(&office_.participants.custNumberList(), &ListDataSet::currentChanged, this, &MainWindow::updateCustomerNavigation);
  connect(&office_.participants.custNumberList(), &ListDataSet::reopened, this, &MainWindow::updateCustomerNavigation);

  // a lost server is found inside some operation or list; the question waits for the event loop
  connect(&office_.core, &Core::connectionLost, this, &MainWindow::recoverConnection, Qt::QueuedConnection);

  // A core that failed to be created is never connected. If the connection fails, pages stay
  // hidden and setUp_ stays false, so pageChanged only records curPage.
  if (!office_.core.initError && office_.core.connect()) setUpAfterConnect();

  // The height adds the menu bar and status bar to 552, so the area between them is 768×552
  // whatever the style. That size is also the minimum.
  resize(768, 552 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  setMinimumSize(size());
  // the size, place and maximised state of the last run
  const QByteArray geometry = layoutSettings().value(QStringLiteral("MainWindow/Geometry")).toByteArray();
  // An empty value, as on the first run or with no Layout.ini, keeps the design size.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

// Returned by value: each call opens the file anew, and the temporary in closeEvent writes the
// value out when it is destroyed.
QSettings MainWindow::layoutSettings() const {
  // beside Settings.ini, in a file of its own: the window's layout is no setting of the office
  return QSettings(office_.core.dataDir + QStringLiteral("/Layout.ini"), QSettings::IniFormat);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  layoutSettings().setValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
  QMainWindow::closeEvent(event);
}

void MainWindow::buildMenu() {
  // every entry has its Alt key (the underlined letter)
  QMenu* miSettings = menuBar()->addMenu(QStringLiteral("&Настройки"));
  miSettings->setObjectName(QStringLiteral("miSettings"));
  miChangeMainSettings_ = miSettings->addAction(QStringLiteral("Изменить &основные настройки"));
  miChangeMainSettings_->setObjectName(QStringLiteral("miChangeMainSettings"));
  miChangeSettings_ = miSettings->addAction(QStringLiteral("Изменить &дополнительные настройки"));
  miChangeSettings_->setObjectName(QStringLiteral("miChangeSettings"));
  // Stays disabled until setUpAfterConnect runs after a successful connection.
  miChangeSettings_->setEnabled(false);
  QMenu* miHelp = menuBar()->addMenu(QStringLiteral("&Справка"));
  miHelp->setObjectName(QStringLiteral("miHelp"));
  miAbout_ = miHelp->addAction(QStringLiteral("&О программе..."));
  miAbout_->setObjectName(QStringLiteral("miAbout"));
  // Exit is an action on the menu bar itself. It calls close(), so closeEvent saves the geometry
  // just as the window's own close button does.
  miExit_ = menuBar()->addAction(QStringLiteral("В&ыход"));
  miExit_->setObjectName(QStringLiteral("miExit"));

  connect(miChangeMainSettings_, &QAction::triggered, this, [this] { office_.core.editMainSettings(1); });
  connect(miChangeSettings_, &QAction::triggered, this, [this] { office_.core.editSettings(1); });
  connect(miAbout_, &QAction::triggered, this, [this] { office_.core.seam().showAbout(); });
  connect(miExit_, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildPages() {
  pcMain_ = new QTabWidget(this);
  pcMain_->setObjectName(QStringLiteral("pcMain"));
  // Tabs get their index in call order, and kPageCodes and kPayupsPage depend on that order.
  auto add = [this](QWidget* page, const char* name, const char* caption) {
    page->setObjectName(QLatin1String(name));
    pcMain_->addTab(page, QString::fromUtf8(caption));
  };
  add(new CustomersPage(*this, pcMain_), "tsCustomers", "Покупатели");
  add(new OrdersPage(*this, pcMain_), "tsOrders", "Заказы");
  add(new FinancesPage(*this, pcMain_), "tsFinances", "Финансы");
  add(new PayupsPage(*this, pcMain_), "tsPayups", "Выплаты");
  add(new BonusesPage(*this, pcMain_), "tsBonuses", "Бонусы");
  add(new PriceListPage(*this, pcMain_), "tsPriceList", "Прайс-лист");
  add(new ReportsPage(*this, pcMain_), "tsReports", "Отчеты");
  add(new SettingsPage(*this, pcMain_), "tsSettings", "Настройки");
  // The payups page stays disabled and out of sight for the whole run.
  pcMain_->setTabEnabled(kPayupsPage, false);
  pcMain_->setTabVisible(kPayupsPage, false);
  // Hidden until setUpAfterConnect, so nothing over an unconnected core can be used.
  pcMain_->setVisible(false);
  setCentralWidget(pcMain_);
  // Connected only after every tab exists, so building the tabs triggers no pageChanged.
  connect(pcMain_, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
}

// Tab 0 is already current, so setCurrentIndex(0) brings no currentChanged; that is why curPage is
// set by hand. setUp_ is set last, so the refreshes in pageChanged never run during setup.
void MainWindow::setUpAfterConnect() {
  fillPeriodSelectors();
  fillStoreSelectors();
  // The length comes from the settings the core holds after connecting, so it is applied only
  // here.
  for (NumberEdit* f : numberFields_) f->setMaxIdLength(office_.core.settings.idLength);
  pcMain_->setCurrentIndex(0);
  pcMain_->setVisible(true);
  office_.core.curPage = page::kCustomers;
  miChangeSettings_->setEnabled(true);
  updateStoreNavigation();
  updateDistrNavigation();
  updateCustomerNavigation();
  setUp_ = true;
}

// ------------------------------------------------------------------ registration

void MainWindow::registerNumberField(NumberEdit* field) {
  // The field normalises typed numbers with the same rule runSearch applies before it searches.
  numberFields_.append(field);
  field->normalizer = [this](const QString& s) { return office_.core.normalizeID(s); };
  connect(field, &NumberEdit::searchRequested, this, &MainWindow::runSearch);
  connect(field, &NumberEdit::functionKey, this, &MainWindow::functionKey);
}

void MainWindow::registerPeriodSelector(QComboBox* box) {
  periodSelectors_.append(box);
  connect(box, &QComboBox::activated, this, &MainWindow::periodChosen);
}

void MainWindow::registerSupplierSelector(QComboBox* box) {
  supplierSelectors_.append(box);
  // The combo row is an index into storeNumbers_. Indices outside it, such as -1, change nothing.
  connect(box, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && i < storeNumbers_.size()) office_.core.curSupplier = storeNumbers_[i];
  });
}

void MainWindow::registerGranteeSelector(QComboBox* box) {
  granteeSelectors_.append(box);
  connect(box, &QComboBox::activated, this, [this](int i) {
    if (i >= 0 && i < storeNumbers_.size()) office_.core.curGrantee = storeNumbers_[i];
  });
}

namespace {
template <class Move>
void wireNav(QObject* ctx, const NavButtons& nav, Move first, Move prior, Move next, Move last) {
  // Any of the four buttons may be null; only those present are connected. F is std::function so
  // that the four distinct lambdas share one template type.
  if (nav.first) QObject::connect(nav.first, &QAbstractButton::clicked, ctx, first);
  if (nav.prior) QObject::connect(nav.prior, &QAbstractButton::clicked, ctx, prior);
  if (nav.next) QObject::connect(nav.next, &QAbstractButton::clicked, ctx, next);
  if (nav.last) QObject::connect(nav.last, &QAbstractButton::clicked, ctx, last);
}
}  // namespace

void MainWindow::registerStoreNav(const NavButtons& nav) {
  storeNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { office_.participants.storeFirst(); }, [this] { office_.participants.storePrior(); }, [this] { office_.participants.storeNext(); },
             [this] { office_.participants.storeLast(); });
  // Run once at registration, so new buttons start enabled to match the list's current position.
  updateNavButtons(office_.participants.storeNumberList(), nav);
}

void MainWindow::registerDistrNav(const NavButtons& nav) {
  distrNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { office_.participants.distrFirst(); }, [this] { office_.participants.distrPrior(); }, [this] { office_.participants.distrNext(); },
             [this] { office_.participants.distrLast(); });
  updateNavButtons(office_.participants.distrNumberList(), nav);
}

void MainWindow::registerCustNav(const NavButtons& nav) {
  custNavs_.append(nav);
  using F = std::function<void()>;
  wireNav<F>(this, nav, [this] { office_.participants.custFirst(); }, [this] { office_.participants.custPrior(); }, [this] { office_.participants.custNext(); },
             [this] { office_.participants.custLast(); });
  updateNavButtons(office_.participants.custNumberList(), nav);
}

void MainWindow::updateStoreNavigation() {
  for (const NavButtons& n : storeNavs_) updateNavButtons(office_.participants.storeNumberList(), n);
}
void MainWindow::updateDistrNavigation() {
  for (const NavButtons& n : distrNavs_) updateNavButtons(office_.participants.distrNumberList(), n);
}
void MainWindow::updateCustomerNavigation() {
  for (const NavButtons& n : custNavs_) updateNavButtons(office_.participants.custNumberList(), n);
}

// The combo boxes are refilled first, since fillStoreSelectors also refreshes the store list that
// the navigation reads.
void MainWindow::storesChanged() {
  fillStoreSelectors();
  updateStoreNavigation();
}

int MainWindow::clientWidth() const { return width(); }

// While a modal dialog or popup is open, this retries every 300 ms. When the core's
// recoverConnection returns false, the window is left as it is.
void MainWindow::recoverConnection() {
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    // an operation's dialog is still open: ask when it has closed
    QTimer::singleShot(300, this, &MainWindow::recoverConnection);
    return;
  }
  if (!office_.core.recoverConnection()) return;
  reselectCurrent();
  updateStoreNavigation();
  updateDistrNavigation();
  updateCustomerNavigation();
}

// ------------------------------------------------------------------ selectors

void MainWindow::fillPeriodSelectors() {
  // filling_ covers the rebuild so periodChosen ignores it. With the period list closed, n is 0
  // and every box ends up empty. periodCodes_ keeps the rows' PER_ID values as strings, parallel
  // to the combo rows.
  filling_ = true;
  periodCodes_.clear();
  for (QComboBox* b : periodSelectors_) b->clear();
  const int n = office_.core.periodList().isOpen() ? office_.core.periodList().recordCount() : 0;
  for (int r = 0; r < n; ++r) {
    const QString name = office_.core.periodList().value(r, QStringLiteral("PER_SHOT_NAME")).toString();
    periodCodes_ << office_.core.periodList().value(r, QStringLiteral("PER_ID")).toString();
    for (QComboBox* b : periodSelectors_) b->addItem(name);
  }
  // Moves the period list's current row to curPeriod, so the list and the combo boxes agree.
  if (office_.core.periodList().isOpen()) office_.core.periodList().locate(QStringLiteral("PER_ID"), office_.core.curPeriod);
  for (QComboBox* b : periodSelectors_) selectPeriod(b);
  filling_ = false;
}

void MainWindow::selectPeriod(QComboBox* box) {
  // curPeriod 12 with codes ["10","12"] gives index 1. A code not in the list gives -1, which
  // leaves the box with no selection.
  box->setCurrentIndex(int(periodCodes_.indexOf(QString::number(office_.core.curPeriod))));
}

void MainWindow::fillStoreSelectors() {
  filling_ = true;
  // The store list is refreshed on its current store, so its position survives the reread.
  office_.participants.storeRefresh(office_.participants.currentStoreId());
  storeNumbers_.clear();
  for (QComboBox* b : supplierSelectors_ + granteeSelectors_) b->clear();
  for (const auto& [id, name] : office_.participants.storesWithNames()) {
    storeNumbers_ << id;
    // Store "005" named "North" becomes "(005) North".
    const QString item = QStringLiteral("(") + id + QStringLiteral(") ") + name;
    for (QComboBox* b : supplierSelectors_ + granteeSelectors_) b->addItem(item);
  }
  for (QComboBox* b : supplierSelectors_) selectStore(b, office_.core.curSupplier);
  for (QComboBox* b : granteeSelectors_) selectStore(b, office_.core.curGrantee);
  filling_ = false;
}

// A store id not in storeNumbers_ gives -1, clearing the box's selection.
void MainWindow::selectStore(QComboBox* box, const QString& id) { box->setCurrentIndex(int(storeNumbers_.indexOf(id))); }

void MainWindow::reselectCurrent() {
  for (QComboBox* b : periodSelectors_) selectPeriod(b);
  for (QComboBox* b : supplierSelectors_) selectStore(b, office_.core.curSupplier);
  for (QComboBox* b : granteeSelectors_) selectStore(b, office_.core.curGrantee);
}

void MainWindow::periodChosen(int index) {
  // Ignores rows chosen while the lists are rebuilt, and any index outside periodCodes_.
  if (filling_ || index < 0 || index >= periodCodes_.size()) return;
  office_.core.curPeriod = periodCodes_[index].toInt();
  // Only the orders and bonuses lists are re-read here; no other page is refreshed when a period
  // is chosen.
  if (office_.core.curPage == page::kOrders) office_.orders.ordersRefresh();
  else if (office_.core.curPage == page::kBonuses) office_.bonuses.bonusRefresh();
}

// ------------------------------------------------------------------ number fields

NumberEdit* MainWindow::numberField(int tag) const {
  // The first field with the tag wins, so a later field registered with the same tag is never
  // found.
  for (NumberEdit* f : numberFields_)
    if (f->tag() == tag) return f;
  return nullptr;
}

bool MainWindow::runSearch(int tag) {
  NumberEdit* field = numberField(tag);
  // A missing field or an empty one counts as success, so functionKey goes on to press its button.
  if (!field || field->text().isEmpty()) return true;
  // Marked as applied before the search, so a number that is not found is not searched again by
  // the next function key.
  field->markApplied();
  // The field shows the normalised number that was searched for.
  const QString id = office_.core.normalizeID(field->text());
  field->setText(id);
  bool found = false;
  // Tags 4 and 6 move no list: they set curSupplier or curGrantee and every matching combo box.
  // Any other tag returns true with no message.
  switch (tag) {
    case 1:
    case 5: found = office_.participants.storeLocate(id); break;
    case 2: found = office_.participants.distrLocate(id); break;
    case 3:
    case 7:
    case 8: found = office_.participants.custLocate(id); break;
    case 4:
    case 6: {
      // a store added since the selectors were filled (here or on another workstation) is read
      // in with them anew
      if (!storeNumbers_.contains(id)) fillStoreSelectors();
      const int i = int(storeNumbers_.indexOf(id));
      found = i >= 0;
      if (found) {
        if (tag == 4) {
          office_.core.curSupplier = id;
          for (QComboBox* b : supplierSelectors_) b->setCurrentIndex(i);
        } else {
          office_.core.curGrantee = id;
          for (QComboBox* b : granteeSelectors_) b->setCurrentIndex(i);
        }
      }
      break;
    }
    default: return true;
  }
  if (!found) {
    const SearchText t = searchText(tag);
    office_.core.showMessageDlg(QString::fromUtf8(t.caption), QString::fromUtf8(t.notFound), kMsgInfo);
  }
  return found;
}

void MainWindow::functionKey(int n) {
  // F2, F3 and F4 in the customer field press the order buttons, when those can be pressed; a
  // number typed there and not yet searched for is found first, as Enter does, and a number
  // that is not found stops the key
  static const char* const buttons[] = {"orsbOrderNew", "orsbOrderEdit", "orsbItemsEdit"};
  // Only F2 to F4 are handled; F2 maps to buttons[0].
  if (n < 2 || n > 4) return;
  auto* field = qobject_cast<NumberEdit*>(sender());
  // sender() is null when this is called directly; then no pending number is searched.
  if (field && field->hasUnappliedNumber() && !runSearch(field->tag())) return;
  // Found by object name anywhere under the window. A disabled or absent button ignores the key.
  if (auto* b = findChild<QAbstractButton*>(QLatin1String(buttons[n - 2])); b && b->isEnabled()) b->click();
}

// ------------------------------------------------------------------ pages

void MainWindow::pageChanged(int index) {
  // -1, as sent when no tab remains, is ignored.
  if (index < 0 || index >= int(std::size(kPageCodes))) return;
  office_.core.curPage = kPageCodes[index];
  // curPage is recorded even before setup, but nothing is refreshed until setUp_ is set.
  if (!setUp_) return;
  // The page's number list is read again on its current row (by key: a window of rows around
  // it), so that what this or another workstation has added since is there; the lists that
  // follow the current customer or store then follow it, now that their page is shown.
  switch (office_.core.curPage) {
    case page::kCustomers:
      fillStoreSelectors();
      office_.participants.distrRefresh();
      break;
    case page::kOrders:
      office_.participants.custRefresh();
      fillPeriodSelectors();
      reselectCurrent();
      break;
    case page::kFinances:
      office_.participants.storeRefresh();
      fillPeriodSelectors();
      reselectCurrent();
      break;
    case page::kBonuses:
      office_.participants.custRefresh();
      // the period may have been chosen on another page meanwhile: the list follows it
      office_.bonuses.bonusFollowPeriod();
      fillPeriodSelectors();
      break;
    // The payups, price-list, reports and settings pages re-read nothing; only the navigation
    // below is updated for them.
    default:
      break;
  }
  updateStoreNavigation();
  updateDistrNavigation();
  updateCustomerNavigation();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The About box opens on a double-click on either the status bar or its label; the event is
  // consumed.
  if (event->type() == QEvent::MouseButtonDblClick && (watched == statusBar() || watched == productLine_)) {
    office_.core.seam().showAbout();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tvx
