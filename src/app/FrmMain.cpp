#include "app/FrmMain.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "app/ConstTovarix.h"
#include "data/DataDM.h"

namespace tvx {

namespace {
struct PageDef {
  const char* name;
  const char* caption;
  int code;
};
const PageDef kPages[] = {
    {"tsCustomers", "Покупатели", 10}, {"tsOrders", "Заказы", 20},     {"tsFinances", "Финансы", 30},
    {"tsPayups", "Выплаты", 40},       {"tsBonuses", "Бонусы", 50},     {"tsPriceList", "Прайс-лист", 60},
    {"tsReports", "Отчеты", 70},       {"tsSettings", "Настройки", 80},
};
constexpr int kPayupsPage = 3;
}  // namespace

TMainFRM::TMainFRM(TDataDM& dm, QWidget* parent) : QMainWindow(parent), dm_(dm) {
  setObjectName(QStringLiteral("MainFRM"));
  setWindowTitle(kProductTitle);
  buildMenu();
  buildPages();

  productLine_ = new QLabel(kProductTitle, this);
  productLine_->setObjectName(QStringLiteral("sbrMainPanel"));
  statusBar()->setObjectName(QStringLiteral("sbrMain"));
  statusBar()->addWidget(productLine_, 1);
  statusBar()->installEventFilter(this);
  productLine_->installEventFilter(this);

  if (!dm_.InitError && dm_.Connect()) setUpAfterConnect();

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
  for (const PageDef& p : kPages) {
    auto* page = new QWidget(pcMain_);
    page->setObjectName(QString::fromLatin1(p.name));
    pcMain_->addTab(page, QString::fromUtf8(p.caption));
  }
  // The payups page stays disabled and out of sight for the whole run.
  pcMain_->setTabEnabled(kPayupsPage, false);
  pcMain_->setTabVisible(kPayupsPage, false);
  pcMain_->setVisible(false);
  setCentralWidget(pcMain_);
  connect(pcMain_, &QTabWidget::currentChanged, this, &TMainFRM::pageChanged);
}

void TMainFRM::setUpAfterConnect() {
  pcMain_->setCurrentIndex(0);
  pcMain_->setVisible(true);
  dm_.CurPage = 10;
  miChangeSettings_->setEnabled(true);
  setUp_ = true;
}

void TMainFRM::pageChanged(int index) {
  if (index >= 0 && index < int(std::size(kPages))) dm_.CurPage = kPages[index].code;
}

bool TMainFRM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && (watched == statusBar() || watched == productLine_)) {
    dm_.seam().showAbout();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace tvx
