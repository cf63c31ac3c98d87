#include "app/pages/CustomersPage.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/Binding.h"
#include "app/pages/PageServices.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/CaptionBar.h"
#include "app/widgets/DataGrid.h"
#include "app/widgets/NumberEdit.h"
#include "app/pages/PageParts.h"
#include "data/DataDM.h"

namespace tvx {

namespace {

// Gap between neighbouring fields of a details row.
constexpr int kGap = 7;

// Shares of the spare width of the distributor's address and contact rows, so that the district
// and the city take about 25.8 % and 21.7 % of the window, the telephones 21.7 %, and the
// address and the e-mail addresses the rest.
constexpr int kDistrictShare = 201;
constexpr int kCityShare = 169;
constexpr int kAddressShare = 410;
constexpr int kTelephonesShare = 169;
constexpr int kEmailsShare = 611;

// A field with its caption above it. A fixed width (> 0) keeps the field at that width; 0 lets
// it take a share of the row's spare width.
QVBoxLayout* captioned(QWidget* parent, const QString& caption, QWidget* field, int fixedWidth) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  auto* label = new QLabel(caption, parent);
  label->setBuddy(field);
  box->addWidget(label);
  box->addWidget(field);
  if (fixedWidth > 0) {
    field->setFixedWidth(fixedWidth);
  } else {
    // the row's stretch factors alone decide the width
    field->setMinimumWidth(40);
    field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
  }
  if (!qobject_cast<QPlainTextEdit*>(field)) box->addStretch();
  return box;
}

QHBoxLayout* detailsRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kGap);
  return row;
}

// A row of flat toolbar buttons.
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
  return c;
}

QVector<ColumnDef> storeColumns() {
  ColumnDef emails = col("STORE_EMAILS", "Адрес(а) электронной почты", 400);
  emails.visible = false;
  ColumnDef amount = col("STORE_AMOUNT_CP", "Величина", 120, Display::Money);
  amount.align = Qt::AlignRight | Qt::AlignVCenter;
  return {
      col("STORE_ID", "Номер", 70),
      col("STORE_IS", "Доверенность", 100),
      col("STORE_NAME", "Название", 400),
      col("STORE_RESP_ID", "Номер >", 70),
      col("STORE_RESP_NAME", "Ответственный", 350),
      col("STORE_ADDRESS", "Адрес", 400),
      col("STORE_TELEPHONES", "Телефон(ы)", 400),
      emails,
      col("STORE_SUPLLY_PC", "Категория цен при закупке", 200, Display::PriceCategory),
      col("STORE_SALE_PC", "Категория цен при продаже", 200, Display::PriceCategory),
      col("STORE_TYPE_CP", "Тип коррекции цены", 150, Display::Code, CodeList::TypesCP),
      amount,
      col("STORE_REG_DATE", "Дата открытия", 120, Display::Date),
      col("STORE_REMARK", "Примечание", 500),
      col("STORE_TYPE", "Статус", 200, Display::Code, CodeList::StoreTypes),
      col("STORE_OC", "КО", 50),
  };
}

}  // namespace

TCustomersPage::TCustomersPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), dm_(services.dm()) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(4);

  page->addWidget(buildStoreSection(), 1);

  separator_ = new QFrame(this);
  separator_->setObjectName(QStringLiteral("cbvlSeparator"));
  separator_->setFrameShape(QFrame::HLine);
  separator_->setFrameShadow(QFrame::Sunken);
  page->addWidget(separator_);

  page->addWidget(buildDistrSection(), 0);

  // the operations on stores and distributors
  enableOperation(this, "crsbStoreNew", [this] {
    dm_.StoreNew();
    services_.storesChanged();
  });
  enableOperation(this, "crsbStoreEdit", [this] {
    dm_.StoreEdit();
    services_.storesChanged();
  });
  enableOperation(this, "crsbStoreDelete", [this] {
    dm_.StoreDelete();
    services_.storesChanged();
  });
  enableOperation(this, "crsbDistrNew", [this] {
    dm_.DistrNew();
    services_.updateDistrNavigation();
  });
  enableOperation(this, "crsbDistrEdit", [this] {
    dm_.DistrEdit();
    services_.updateDistrNavigation();
  });
  enableOperation(this, "crsbDistrDelete", [this] {
    dm_.DistrDelete();
    services_.updateDistrNavigation();
  });
  enableOperation(this, "crsbDistrGoToSponsor", [this] {
    if (!dm_.DistrGoToSponsor())
      dm_.ShowMessageDlg(QStringLiteral("Поиск спонсора дистрибьютора"), QStringLiteral("Спонсор дистрибьютора не найден!"),
                         kMsgInfo);
    services_.updateDistrNavigation();
  });
}

QWidget* TCustomersPage::buildStoreSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("cpnlStores"));
  auto* box = new QVBoxLayout(section);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  box->addWidget(captionBar(section, "ccbStores", QStringLiteral("Склады"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update = makeToolButton(section, "crsbStoreUpdate", QStringLiteral("Обновить список складов"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(laterButton(section, "crsbStoreNew", QStringLiteral("Добавить новый склад"), Glyph::New));
  bar->addWidget(
      laterButton(section, "crsbStoreEdit", QStringLiteral("Редактировать информацию о текущем складе"), Glyph::Edit));
  bar->addWidget(laterButton(section, "crsbStoreDelete", QStringLiteral("Удалить текущий склад"), Glyph::Delete));
  bar->addWidget(laterButton(section, "crsbStoreEditID_IS",
                             QStringLiteral("Редактировать номер/доверенность текущего склада"), Glyph::EditNumber));
  addToolbarGap(bar);

  NavButtons nav;
  nav.first = makeToolButton(section, "crsbStoreFirst", QStringLiteral("Перейти к первому складу"), Glyph::First);
  nav.prior = makeToolButton(section, "crsbStorePrior", QStringLiteral("Перейти к предыдущему складу"), Glyph::Prior);
  nav.next = makeToolButton(section, "crsbStoreNext", QStringLiteral("Перейти к следующему складу"), Glyph::Next);
  nav.last = makeToolButton(section, "crsbStoreLast", QStringLiteral("Перейти к последнему складу"), Glyph::Last);
  for (QAbstractButton* b : {nav.first, nav.prior, nav.next, nav.last}) bar->addWidget(b);
  addToolbarGap(bar);

  cedStoreID_ = new TNumberEdit(1, section);
  cedStoreID_->setObjectName(QStringLiteral("cedStoreID"));
  cedStoreID_->setHint(QStringLiteral("Номер склада для поиска"));
  cedStoreID_->setFixedWidth(100);
  bar->addWidget(cedStoreID_);
  QToolButton* find = makeToolButton(section, "crsbStoreFind", QStringLiteral("Найти склад по номеру"), Glyph::Find);
  bar->addWidget(find);
  bar->addWidget(
      laterButton(section, "crsbStoreRichFind", QStringLiteral("Расширенный поиск склада"), Glyph::RichFind));
  addToolbarGap(bar);

  QToolButton* showAll = makeToolButton(section, "crsbStoreShowAll",
                                        QStringLiteral("Показать один склад или все склады списком"), Glyph::ShowAll);
  showAll->setCheckable(true);
  bar->addWidget(showAll);
  addToolbarGap(bar);
  bar->addWidget(laterButton(section, "crsbStoreReserves", QStringLiteral("Остатки продукции текущего склада"),
                             Glyph::Reserves));
  bar->addWidget(laterButton(section, "crsbStoreRevise", QStringLiteral("Финансовая сверка склада"), Glyph::Revise));
  bar->addStretch();
  box->addLayout(bar);

  // The details and the grid share one place; only one of them shows at a time.
  storeDetails_ = buildStoreDetails(section);
  box->addWidget(storeDetails_, 1);

  cdgeStores_ = new TDataGrid(section);
  cdgeStores_->setObjectName(QStringLiteral("cdgeStores"));
  storesModel_ = new ListModel(dm_.ibqrStores, storeColumns(), dm_.displayContext(), cdgeStores_);
  bindGrid(cdgeStores_, storesModel_);
  cdgeStores_->hide();
  box->addWidget(cdgeStores_, 1);

  services_.registerNumberField(cedStoreID_);
  services_.registerStoreNav(nav);
  wireFind(find, cedStoreID_);
  connect(update, &QAbstractButton::clicked, this, [this] {
    dm_.StoreRefresh();
    services_.storesChanged();
  });
  connect(showAll, &QAbstractButton::toggled, this, &TCustomersPage::showStoresGrid);
  return section;
}

QWidget* TCustomersPage::buildStoreDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  details->setObjectName(QStringLiteral("cpnlStoreDetails"));
  auto* box = new QVBoxLayout(details);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(3);

  ListDataSet& ds = dm_.ibqrStores;
  const DisplayContext ctx = dm_.displayContext();
  auto field = [&](const char* name, Display display = Display::Text, CodeList list = CodeList::StoreTypes) {
    return boundLineEdit(details, ds, QLatin1String(name), display, ctx, list);
  };

  QHBoxLayout* row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Номер:"), field("STORE_ID"), 100));
  row->addLayout(captioned(details, QStringLiteral("Доверенность:"), field("STORE_IS"), 100));
  row->addLayout(captioned(details, QStringLiteral("Название:"), field("STORE_NAME"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Ответственный:"), field("STORE_RESP_NAME"), 100 + kGap + 100));
  row->addLayout(captioned(details, QStringLiteral("Адрес:"), field("STORE_ADDRESS"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Телефон(ы):"), field("STORE_TELEPHONES"), 100 + kGap + 100));
  row->addLayout(captioned(details, QStringLiteral("Адрес(а) электронной почты:"), field("STORE_EMAILS"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Тип коррекции цены:"),
                           field("STORE_TYPE_CP", Display::Code, CodeList::TypesCP), 150));
  row->addLayout(captioned(details, QStringLiteral("Величина:"), field("STORE_AMOUNT_CP", Display::Money), 100));
  row->addLayout(captioned(details, QStringLiteral("Дата открытия:"), field("STORE_REG_DATE", Display::Date), 100));
  QPlainTextEdit* remark = boundMemo(details, ds, QStringLiteral("STORE_REMARK"), ctx);
  remark->setFixedHeight(remark->fontMetrics().lineSpacing() * 3 + 10);
  row->addLayout(captioned(details, QStringLiteral("Примечание:"), remark, 0), 1);
  box->addLayout(row);
  box->addStretch();
  return details;
}

QWidget* TCustomersPage::buildDistrSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("cpnlDistrs"));
  auto* box = new QVBoxLayout(section);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  box->addWidget(captionBar(section, "ccbDistrs", QStringLiteral("Дистрибьюторы"), dm_));

  auto* bar = toolbarRow();
  QToolButton* update =
      makeToolButton(section, "crsbDistrUpdate", QStringLiteral("Обновить список дистрибьюторов"), Glyph::Refresh);
  bar->addWidget(update);
  bar->addWidget(laterButton(section, "crsbDistrNew", QStringLiteral("Добавить нового дистрибьютора"), Glyph::New));
  bar->addWidget(laterButton(section, "crsbDistrEdit",
                             QStringLiteral("Редактировать информацию о текущем дистрибьюторе"), Glyph::Edit));
  bar->addWidget(
      laterButton(section, "crsbDistrDelete", QStringLiteral("Удалить текущего дистрибьютора"), Glyph::Delete));
  bar->addWidget(laterButton(section, "crsbDistrEditID_IS",
                             QStringLiteral("Редактировать номер/спонсора текущего дистрибьютора"), Glyph::EditNumber));
  addToolbarGap(bar);

  NavButtons nav;
  nav.first =
      makeToolButton(section, "crsbDistrFirst", QStringLiteral("Перейти к первому дистрибьютору"), Glyph::First);
  nav.prior =
      makeToolButton(section, "crsbDistrPrior", QStringLiteral("Перейти к предыдущему дистрибьютору"), Glyph::Prior);
  nav.next = makeToolButton(section, "crsbDistrNext", QStringLiteral("Перейти к следующему дистрибьютору"), Glyph::Next);
  nav.last = makeToolButton(section, "crsbDistrLast", QStringLiteral("Перейти к последнему дистрибьютору"), Glyph::Last);
  for (QAbstractButton* b : {nav.first, nav.prior, nav.next, nav.last}) bar->addWidget(b);
  addToolbarGap(bar);

  cedDistrID_ = new TNumberEdit(2, section);
  cedDistrID_->setObjectName(QStringLiteral("cedDistrID"));
  cedDistrID_->setHint(QStringLiteral("Номер дистрибьютора для поиска"));
  cedDistrID_->setFixedWidth(100);
  bar->addWidget(cedDistrID_);
  QToolButton* find =
      makeToolButton(section, "crsbDistrFind", QStringLiteral("Найти дистрибьютора по номеру"), Glyph::Find);
  bar->addWidget(find);
  bar->addWidget(
      laterButton(section, "crsbDistrRichFind", QStringLiteral("Расширенный поиск дистрибьютора"), Glyph::RichFind));
  addToolbarGap(bar);
  bar->addWidget(laterButton(section, "crsbDistrGoToSponsor",
                             QStringLiteral("Перейти к спонсору текущего дистрибьютора"), Glyph::GoToSponsor));
  bar->addWidget(laterButton(section, "crsbDistrInfo",
                             QStringLiteral("Информация о текущем дистрибьюторе (включая \"дерево\")"), Glyph::Info));
  bar->addStretch();
  box->addLayout(bar);

  box->addWidget(buildDistrDetails(section));

  services_.registerNumberField(cedDistrID_);
  services_.registerDistrNav(nav);
  wireFind(find, cedDistrID_);
  connect(update, &QAbstractButton::clicked, this, [this] {
    dm_.DistrRefresh();
    services_.updateDistrNavigation();
  });
  return section;
}

QWidget* TCustomersPage::buildDistrDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  details->setObjectName(QStringLiteral("cpnlDistrDetails"));
  auto* box = new QVBoxLayout(details);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(3);

  ListDataSet& ds = dm_.ibqrDistrs;
  const DisplayContext ctx = dm_.displayContext();
  auto field = [&](const char* name, Display display = Display::Text) {
    return boundLineEdit(details, ds, QLatin1String(name), display, ctx);
  };

  QHBoxLayout* row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Номер:"), field("DISTR_ID"), 100));
  row->addLayout(captioned(details, QStringLiteral("Спонсор:"), field("DISTR_IS"), 100));
  row->addLayout(captioned(details, QStringLiteral("Фамилия Имя Отчество:"), field("DISTR_NAME"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Дата рождения:"), field("DISTR_BIRTHDAY", Display::Date), 95));
  row->addLayout(captioned(details, QStringLiteral("Пол:"), field("DISTR_SEX", Display::Sex), 80));
  row->addLayout(captioned(details, QStringLiteral("Паспорт:"), field("DISTR_PASSPORT_SN"), 110));
  row->addLayout(captioned(details, QStringLiteral("Кем выдан:"), field("DISTR_PASSPORT_ISSUE"), 0), 1);
  // the passport date stays at the right edge
  row->addLayout(
      captioned(details, QStringLiteral("Когда выдан:"), field("DISTR_PASSPORT_DATE", Display::Date), 95));
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Страна:"), field("DISTR_COUNTRY"), 250));
  row->addLayout(captioned(details, QStringLiteral("Индекс:"), field("DISTR_POSTCODE"), 70));
  row->addLayout(captioned(details, QStringLiteral("Субъект федерации (СФ):"), field("DISTR_PROVINCE"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Район СФ:"), field("DISTR_REGION"), 0), kDistrictShare);
  row->addLayout(captioned(details, QStringLiteral("Город:"), field("DISTR_CITY"), 0), kCityShare);
  row->addLayout(captioned(details, QStringLiteral("Адрес:"), field("DISTR_ADDRESS"), 0), kAddressShare);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Регистрация:"), field("DISTR_REG_DATE", Display::Date), 100));
  row->addLayout(captioned(details, QStringLiteral("Доверенность:"), field("DISTR_STORE_ID"), 100));
  row->addLayout(captioned(details, QStringLiteral("Телефон(ы):"), field("DISTR_TELEPHONES"), 0), kTelephonesShare);
  row->addLayout(captioned(details, QStringLiteral("Адрес(а) электронной почты:"), field("DISTR_EMAILS"), 0),
                 kEmailsShare);
  box->addLayout(row);
  return details;
}

void TCustomersPage::showStoresGrid(bool on) {
  if (on == storesGridShown_) return;
  storesGridShown_ = on;
  // all stores while the grid shows, only the current one otherwise
  dm_.SetOneStoreMode(!on);
  storeDetails_->setVisible(!on);
  cdgeStores_->setVisible(on);
  separator_->setVisible(!on);
  if (on) cdgeStores_->setFocus();
}

}  // namespace tvx
