#include "app/pages/FinancesPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "app/Binding.h"
#include "app/pages/PageServices.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/CaptionBar.h"
#include "app/widgets/DataGrid.h"
#include "app/widgets/NumberEdit.h"
#include "data/DataDM.h"

namespace tvx {

namespace {

QHBoxLayout* toolbarRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(1);
  return row;
}

void addToolbarGap(QHBoxLayout* row) { row->addSpacing(10); }

QToolButton* laterButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph) {
  QToolButton* b = makeToolButton(parent, name, hint, glyph);
  b->setEnabled(false);
  return b;
}

// The find button runs the same search as Enter in the number field.
void wireFind(QAbstractButton* find, TNumberEdit* field) {
  QObject::connect(find, &QAbstractButton::clicked, field, [field] { Q_EMIT field->searchRequested(field->tag()); });
}

TCaptionBar* captionBar(QWidget* parent, const char* name, const QString& text, const TDataDM& dm) {
  auto* bar = new TCaptionBar(text, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setColors(dm.CaptionColor, dm.CaptionFontColor, dm.CaptionShadowColor);
  return bar;
}

ColumnDef col(const char* field, const char* title, int width, Display display = Display::Text,
              CodeList list = CodeList::StoreTypes) {
  ColumnDef c;
  c.field = QLatin1String(field);
  c.title = QString::fromUtf8(title);
  c.width = width;
  c.display = display;
  c.list = list;
  if (display == Display::Money || display == Display::Number) c.align = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

QVector<ColumnDef> financeColumns() {
  return {
      col("FIN_ID", "№ записи", 70, Display::Number),
      col("FIN_GRANTEE_ID", "Номер >", 70),
      col("FIN_GRANTEE_NAME", "Получатель платежа", 200),
      col("FIN_DATE", "Дата", 70, Display::Date),
      col("FIN_PERIOD_NAME", "Период", 105),
      col("FIN_TYPE", "Тип платежа", 200, Display::Code, CodeList::FinTypes),
      col("FIN_CURRENCY", "Валюта", 200, Display::Currency),
      col("FIN_SUM", "Сумма", 120, Display::Money),
      col("FIN_PAYDESK", "Касса", 200, Display::Code, CodeList::PaydeskTypes),
      col("FIN_REMARK", "Примечание", 500),
      col("FIN_CR_DATE", "Дата созд.", 75, Display::Date),
      col("FIN_CR_TIME", "Время созд.", 75, Display::Time),
      col("FIN_ED_DATE", "Дата ред.", 75, Display::Date),
      col("FIN_ED_TIME", "Время ред.", 75, Display::Time),
      col("FIN_CR_OC", "КОС", 50),
      col("FIN_OC", "КОР", 50),
  };
}

QVBoxLayout* sectionBox(QWidget* section) {
  auto* box = new QVBoxLayout(section);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  return box;
}

}  // namespace

TFinancesPage::TFinancesPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), dm_(services.dm()) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(4);
  page->addWidget(buildStoreSection());
  page->addWidget(buildGranteeSection());
  page->addWidget(buildFinancesSection(), 1);
}

QWidget* TFinancesPage::buildStoreSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("fpnlStore"));
  QVBoxLayout* box = sectionBox(section);
  box->addWidget(captionBar(section, "fcbStore", QStringLiteral("Склад"), dm_));

  auto* bar = toolbarRow();
  const DisplayContext ctx = dm_.displayContext();
  QLineEdit* id = boundLineEdit(section, dm_.ibqrStores, QStringLiteral("STORE_ID"), Display::Text, ctx);
  setHint(id, QStringLiteral("Номер текущего склада"));
  id->setFixedWidth(100);
  bar->addWidget(id);
  QLineEdit* name = boundLineEdit(section, dm_.ibqrStores, QStringLiteral("STORE_NAME"), Display::Text, ctx);
  setHint(name, QStringLiteral("Название текущего склада"));
  name->setMinimumWidth(40);
  bar->addWidget(name, 1);
  addToolbarGap(bar);

  NavButtons nav;
  nav.first = makeToolButton(section, "frsbStoreFirst", QStringLiteral("Перейти к первому складу"), Glyph::First);
  nav.prior = makeToolButton(section, "frsbStorePrior", QStringLiteral("Перейти к предыдущему складу"), Glyph::Prior);
  nav.next = makeToolButton(section, "frsbStoreNext", QStringLiteral("Перейти к следующему складу"), Glyph::Next);
  nav.last = makeToolButton(section, "frsbStoreLast", QStringLiteral("Перейти к последнему складу"), Glyph::Last);
  for (QAbstractButton* b : {nav.first, nav.prior, nav.next, nav.last}) bar->addWidget(b);
  addToolbarGap(bar);

  fedStoreID_ = new TNumberEdit(5, section);
  fedStoreID_->setObjectName(QStringLiteral("fedStoreID"));
  fedStoreID_->setHint(QStringLiteral("Номер склада для поиска"));
  fedStoreID_->setFixedWidth(100);
  bar->addWidget(fedStoreID_);
  QToolButton* find = makeToolButton(section, "frsbStoreFind", QStringLiteral("Найти склад по номеру"), Glyph::Find);
  bar->addWidget(find);
  bar->addWidget(
      laterButton(section, "frsbStoreRichFind", QStringLiteral("Расширенный поиск покупателя"), Glyph::RichFind));
  box->addLayout(bar);

  services_.registerNumberField(fedStoreID_);
  services_.registerStoreNav(nav);
  wireFind(find, fedStoreID_);
  return section;
}

QWidget* TFinancesPage::buildGranteeSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("fpnlGrantee"));
  QVBoxLayout* box = sectionBox(section);
  TCaptionBar* caption = captionBar(section, "fcbGrantee", QStringLiteral("Получатель платежа"), dm_);
  // the bar keeps its own text as its name; the hint only explains it
  const QString hint = QStringLiteral("Склад получатель (финансовая сверка со складом)");
  caption->setToolTip(hint);
  caption->setAccessibleDescription(hint);
  box->addWidget(caption);

  auto* bar = toolbarRow();
  fedGranteeID_ = new TNumberEdit(6, section);
  fedGranteeID_->setObjectName(QStringLiteral("fedGranteeID"));
  fedGranteeID_->setHint(QStringLiteral("Номер получателя для поиска"));
  fedGranteeID_->setFixedWidth(100);
  bar->addWidget(fedGranteeID_);
  QToolButton* find =
      makeToolButton(section, "frsbGranteeFind", QStringLiteral("Найти получателя по номеру"), Glyph::Find);
  bar->addWidget(find);
  addToolbarGap(bar);

  // a drop-down list of the stores, whatever its name says
  fedGranteeName_ = new QComboBox(section);
  fedGranteeName_->setObjectName(QStringLiteral("fedGranteeName"));
  fedGranteeName_->setEditable(false);
  setHint(fedGranteeName_, QStringLiteral("Текущий получатель"));
  fedGranteeName_->setMinimumWidth(40);
  fedGranteeName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  bar->addWidget(fedGranteeName_, 1);
  box->addLayout(bar);

  services_.registerNumberField(fedGranteeID_);
  services_.registerGranteeSelector(fedGranteeName_);
  wireFind(find, fedGranteeID_);
  return section;
}

QWidget* TFinancesPage::buildFinancesSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("fpnlFinances"));
  QVBoxLayout* box = sectionBox(section);
  box->addWidget(captionBar(section, "fcbFinances", QStringLiteral("Движение финансов"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update =
      makeToolButton(section, "frsbFinUpdate", QStringLiteral("Обновить список движения финансов"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(
      laterButton(section, "frsbFinNew", QStringLiteral("Добавить новую запись движения финансов"), Glyph::New));
  bar->addWidget(laterButton(section, "frsbFinEdit",
                             QStringLiteral("Редактировать информацию о текущей записи движения финансов"), Glyph::Edit));
  bar->addWidget(
      laterButton(section, "frsbFinDelete", QStringLiteral("Удалить текущую запись движения финансов"), Glyph::Delete));
  addToolbarGap(bar);
  bar->addWidget(laterButton(section, "frsbFinPrint", QStringLiteral("Печатать приходный кассовый ордер"), Glyph::Print));
  addToolbarGap(bar);

  fcbxPeriods_ = new QComboBox(section);
  fcbxPeriods_->setObjectName(QStringLiteral("fcbxPeriods"));
  fcbxPeriods_->setEditable(false);
  setHint(fcbxPeriods_, QStringLiteral("Текущий период"));
  fcbxPeriods_->setMinimumContentsLength(10);
  bar->addWidget(fcbxPeriods_);
  bar->addStretch();
  box->addLayout(bar);

  fdgeFinances_ = new TDataGrid(section);
  fdgeFinances_->setObjectName(QStringLiteral("fdgeFinances"));
  fdgeFinances_->setWholeRowSelect(true);
  finances_ = new ListModel(dm_.ibqrFinances, financeColumns(), dm_.displayContext(), fdgeFinances_);
  bindGrid(fdgeFinances_, finances_);
  box->addWidget(fdgeFinances_, 1);

  services_.registerPeriodSelector(fcbxPeriods_);
  connect(update, &QAbstractButton::clicked, this, [this] { dm_.FinRefresh(); });
  return section;
}

}  // namespace tvx
