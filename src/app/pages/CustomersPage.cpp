/*
 * Builds the customers page as two stacked sections over the office's participant lists: stores on
 * top, taking the spare height, then a separator line, then distributors. Each section's toolbar
 * buttons call one operation of office_.participants or a report, and the wrappers
 * thenStoresChanged and thenDistrNavigation tell PageServices afterwards so that the rest of the
 * window follows. The detail fields are bound to the store and distributor data sets, so they show
 * each list's current record. The store section switches between its details panel and a grid of
 * all stores, and the data set's one-store mode is switched along with it; distributors have
 * details only.
 */
#include "app/pages/CustomersPage.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>

#include "ui/Binding.h"
#include "app/pages/PageParts.h"
#include "app/pages/PageServices.h"
#include "ui/Buttons.h"
#include "ui/DataGrid.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"

namespace tvx {

namespace {

// Gap between neighbouring fields of a details row.
constexpr int kGap = 7;

// Shares of the spare width of the distributor's address and contact rows, so that the district
// and the city take about 25.8 % and 21.7 % of the window, the telephones 21.7 %, and the
// address and the e-mail addresses the rest.
constexpr int kDistrictShare = 201;
constexpr int kCityShare = 169;
// Both shared rows add up to 780: 201 + 169 + 410 here and 169 + 611 below. So the district gets
// 201/780 ≈ 25.8 % of its row's spare width and the city 169/780 ≈ 21.7 %.
constexpr int kAddressShare = 410;
constexpr int kTelephonesShare = 169;
// The telephones use the city's 169 out of the same 780, so they get the same 21.7 %; the e-mail
// addresses take the remaining 611/780 ≈ 78.3 %.
constexpr int kEmailsShare = 611;

// A field with its caption above it. A fixed width (> 0) keeps the field at that width; 0 lets
// it take a share of the row's spare width.
QVBoxLayout* captioned(QWidget* parent, const QString& caption, QWidget* field, int fixedWidth) {
  // The caption sits one pixel above its field with no margins of its own; the caller places the
  // returned layout with addLayout, which takes over the layout.
  auto* box = new QVBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  auto* label = new QLabel(caption, parent);
  // As the field's buddy, the caption passes focus to the field whenever its mnemonic is used.
  label->setBuddy(field);
  box->addWidget(label);
  box->addWidget(field);
  if (fixedWidth > 0) {
    field->setFixedWidth(fixedWidth);
  } else {
    // the row's stretch factors alone decide the width
    field->setMinimumWidth(40);
    // With an Ignored horizontal policy the field's own size hint no longer widens the row. The
    // 40-pixel minimum keeps a narrow window from squeezing the field out of sight.
    field->setSizePolicy(QSizePolicy::Ignored, field->sizePolicy().verticalPolicy());
  }
  // The trailing stretch keeps a one-line field and its caption at the top when a taller
  // neighbour, such as the three-line remark, makes the row higher. The memo itself gets no
  // stretch, because its height is already fixed.
  if (!qobject_cast<QPlainTextEdit*>(field)) box->addStretch();
  return box;
}

// Every details row has no margins and a gap of exactly kGap. The widths of 100 + kGap + 100
// depend on this gap: with it, a wide field spans the two 100-pixel fields of the row above.
QHBoxLayout* detailsRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kGap);
  return row;
}

QVector<ColumnDef> storeColumns() {
  // The e-mail column stays in the grid's model but is hidden, so the grid omits it while the
  // details panel still shows STORE_EMAILS.
  ColumnDef emails = gridColumn("STORE_EMAILS", "Адрес(а) электронной почты", 400);
  emails.visible = false;
  return {
      gridColumn("STORE_ID", "Номер", 70),
      gridColumn("STORE_IS", "Доверенность", 100),
      gridColumn("STORE_NAME", "Название", 400),
      gridColumn("STORE_RESP_ID", "Номер >", 70),
      gridColumn("STORE_RESP_NAME", "Ответственный", 350),
      gridColumn("STORE_ADDRESS", "Адрес", 400),
      gridColumn("STORE_TELEPHONES", "Телефон(ы)", 400),
      emails,
      gridColumn("STORE_SUPLLY_PC", "Категория цен при закупке", 200, Display::PriceCategory),
      gridColumn("STORE_SALE_PC", "Категория цен при продаже", 200, Display::PriceCategory),
      gridColumn("STORE_TYPE_CP", "Тип коррекции цены", 150, Display::Code, CodeList::TypesCP),
      gridColumn("STORE_AMOUNT_CP", "Величина", 120, Display::Money),
      gridColumn("STORE_REG_DATE", "Дата открытия", 120, Display::Date),
      gridColumn("STORE_REMARK", "Примечание", 500),
      gridColumn("STORE_TYPE", "Статус", 200, Display::Code, CodeList::StoreTypes),
      gridColumn("STORE_OC", "КО", 50),
  };
}

}  // namespace

// The store section gets stretch 1 and the distributor section stretch 0, so all spare height goes
// to the stores, whose details or grid grow with the window.
CustomersPage::CustomersPage(PageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), office_(services.office()) {
  QVBoxLayout* page = makePageLayout(this, 4);

  page->addWidget(buildStoreSection(), 1);

  // The separator is kept in a member because showStoresGrid hides it while the store grid is
  // shown.
  separator_ = new QFrame(this);
  separator_->setObjectName(QStringLiteral("cbvlSeparator"));
  separator_->setFrameShape(QFrame::HLine);
  separator_->setFrameShadow(QFrame::Sunken);
  page->addWidget(separator_);

  page->addWidget(buildDistrSection(), 0);
}

// An operation on stores, after which the window rebuilds what depends on the stores.
std::function<void()> CustomersPage::thenStoresChanged(std::function<void()> op) {
  // Since op returns nothing, storesChanged runs after every call, even when the operation was
  // cancelled or failed. The lambda captures this, which holds because the buttons that own it are
  // children of this page.
  return [this, op = std::move(op)] {
    op();
    services_.storesChanged();
  };
}

// An operation on distributors, after which the window updates their navigation.
std::function<void()> CustomersPage::thenDistrNavigation(std::function<void()> op) {
  return [this, op = std::move(op)] {
    op();
    services_.updateDistrNavigation();
  };
}

QWidget* CustomersPage::buildStoreSection() {
  const PageSection section = makeSection(this, "cpnlStores", office_, "ccbStores", QStringLiteral("Склады"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  // Refresh does the same as a thenStoresChanged wrapper, written out inline: re-read the stores,
  // then tell the window.
  bar->addWidget(makeRefreshButton(panel, "crsbStoreUpdate", QStringLiteral("Обновить список складов"), [this] {
    office_.participants.storeRefresh();
    services_.storesChanged();
  }));
  bar->addWidget(makeOperationButton(panel, "crsbStoreNew", QStringLiteral("Добавить новый склад"), Glyph::New,
                                     thenStoresChanged([this] { office_.participants.storeNew(); })));
  bar->addWidget(makeOperationButton(panel, "crsbStoreEdit",
                                     QStringLiteral("Редактировать информацию о текущем складе"), Glyph::Edit,
                                     thenStoresChanged([this] { office_.participants.storeEdit(); })));
  bar->addWidget(makeOperationButton(panel, "crsbStoreDelete", QStringLiteral("Удалить текущий склад"), Glyph::Delete,
                                     thenStoresChanged([this] { office_.participants.storeDelete(); })));
  bar->addWidget(makeOperationButton(panel, "crsbStoreEditID_IS",
                                     QStringLiteral("Редактировать номер/доверенность текущего склада"),
                                     Glyph::EditNumber,
                                     thenStoresChanged([this] { office_.participants.storeEditID_IS(); })));
  addToolbarGap(bar);

  const NavButtons nav = makeNavButtons(panel, "crsbStore", QStringLiteral("складу"));
  addNavButtons(bar, nav);
  addToolbarGap(bar);

  const SearchField search =
      makeSearchField(services_, panel, 1, "cedStoreID", QStringLiteral("Номер склада для поиска"), 100,
                      "crsbStoreFind", QStringLiteral("Найти склад по номеру"));
  cedStoreID_ = search.number;
  bar->addWidget(cedStoreID_);
  bar->addWidget(search.find);
  bar->addWidget(makeOperationButton(panel, "crsbStoreRichFind", QStringLiteral("Расширенный поиск склада"),
                                     Glyph::RichFind, [this] { office_.participants.storeRichFind(); }));
  addToolbarGap(bar);

  QToolButton* showAll = makeToolButton(panel, "crsbStoreShowAll",
                                        QStringLiteral("Показать один склад или все склады списком"), Glyph::ShowAll);
  showAll->setCheckable(true);
  // The switch starts unchecked, and each toggle hands its new state to showStoresGrid, which
  // turns one-store mode off while the grid shows.
  connect(showAll, &QAbstractButton::toggled, this, &CustomersPage::showStoresGrid);
  bar->addWidget(showAll);
  addToolbarGap(bar);
  bar->addWidget(makeOperationButton(panel, "crsbStoreReserves", QStringLiteral("Остатки продукции текущего склада"),
                                     Glyph::Reserves, [this] { office_.stockReports.storeReserves(); }));
  bar->addWidget(makeOperationButton(panel, "crsbStoreRevise", QStringLiteral("Финансовая сверка склада"),
                                     Glyph::Revise, [this] { office_.money.storeRevise(); }));
  bar->addStretch();
  section.box->addLayout(bar);

  // The details and the grid share one place; only one of them shows at a time.
  storeDetails_ = buildStoreDetails(panel);
  // The details and the grid both go into the section box with stretch 1, so whichever one is
  // visible takes the whole space below the toolbar.
  section.box->addWidget(storeDetails_, 1);

  const ListGrid stores = makeListGrid(panel, "cdgeStores", office_, office_.participants.storeList(), storeColumns(), GridRows::CurrentCell);
  cdgeStores_ = stores.grid;
  storesModel_ = stores.model;
  // The page opens on the details panel. The grid appears only once the show-all switch is turned
  // on.
  cdgeStores_->hide();
  section.box->addWidget(cdgeStores_, 1);

  // The navigation buttons are registered with PageServices only after they have been built and
  // placed in the bar.
  services_.registerStoreNav(nav);
  return panel;
}

QWidget* CustomersPage::buildStoreDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  details->setObjectName(QStringLiteral("cpnlStoreDetails"));
  auto* box = new QVBoxLayout(details);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(3);

  ListDataSet& ds = office_.participants.storeList();
  const DisplayContext ctx = office_.displayContext();
  // The field lambda captures the panel, the data set and the display context by reference; it is
  // used only within this function. The StoreTypes default matters only for Display::Code fields,
  // and the price-correction type passes TypesCP instead.
  auto field = [&](const char* name, Display display = Display::Text, CodeList list = CodeList::StoreTypes) {
    return boundLineEdit(details, ds, QLatin1String(name), display, ctx, list);
  };

  QHBoxLayout* row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Номер:"), field("STORE_ID"), 100));
  row->addLayout(captioned(details, QStringLiteral("Доверенность:"), field("STORE_IS"), 100));
  row->addLayout(captioned(details, QStringLiteral("Название:"), field("STORE_NAME"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  // 100 + kGap + 100 = 207 pixels, the width of the Номер and Доверенность fields plus their gap.
  // This lines the address up under Название.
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
  // The remark is three text lines high plus 10 pixels for the frame and margins; its width still
  // comes from the row's stretch.
  remark->setFixedHeight(remark->fontMetrics().lineSpacing() * 3 + 10);
  row->addLayout(captioned(details, QStringLiteral("Примечание:"), remark, 0), 1);
  box->addLayout(row);
  box->addStretch();
  return details;
}

// This mirrors the store section, except that every operation that can move or change the current
// distributor is followed by updateDistrNavigation, and there is no grid switch.
QWidget* CustomersPage::buildDistrSection() {
  const PageSection section = makeSection(this, "cpnlDistrs", office_, "ccbDistrs", QStringLiteral("Дистрибьюторы"));
  QWidget* panel = section.panel;

  QHBoxLayout* bar = makeToolbarRow(RowPacking::Section);
  bar->addWidget(makeRefreshButton(panel, "crsbDistrUpdate", QStringLiteral("Обновить список дистрибьюторов"), [this] {
    office_.participants.distrRefresh();
    // After a refresh the navigation buttons are updated directly, since the current distributor
    // may have changed.
    services_.updateDistrNavigation();
  }));
  bar->addWidget(makeOperationButton(panel, "crsbDistrNew", QStringLiteral("Добавить нового дистрибьютора"), Glyph::New,
                                     thenDistrNavigation([this] { office_.participants.distrNew(); })));
  bar->addWidget(makeOperationButton(panel, "crsbDistrEdit",
                                     QStringLiteral("Редактировать информацию о текущем дистрибьюторе"), Glyph::Edit,
                                     thenDistrNavigation([this] { office_.participants.distrEdit(); })));
  bar->addWidget(makeOperationButton(panel, "crsbDistrDelete", QStringLiteral("Удалить текущего дистрибьютора"),
                                     Glyph::Delete, thenDistrNavigation([this] { office_.participants.distrDelete(); })));
  bar->addWidget(makeOperationButton(panel, "crsbDistrEditID_IS",
                                     QStringLiteral("Редактировать номер/спонсора текущего дистрибьютора"),
                                     Glyph::EditNumber,
                                     thenDistrNavigation([this] { office_.participants.distrEditID_IS(); })));
  addToolbarGap(bar);

  const NavButtons nav = makeNavButtons(panel, "crsbDistr", QStringLiteral("дистрибьютору"));
  addNavButtons(bar, nav);
  addToolbarGap(bar);

  const SearchField search =
      makeSearchField(services_, panel, 2, "cedDistrID", QStringLiteral("Номер дистрибьютора для поиска"), 100,
                      "crsbDistrFind", QStringLiteral("Найти дистрибьютора по номеру"));
  cedDistrID_ = search.number;
  bar->addWidget(cedDistrID_);
  bar->addWidget(search.find);
  bar->addWidget(makeOperationButton(panel, "crsbDistrRichFind", QStringLiteral("Расширенный поиск дистрибьютора"),
                                     Glyph::RichFind,
                                     thenDistrNavigation([this] { office_.participants.distrRichFind(); })));
  addToolbarGap(bar);
  bar->addWidget(
      makeOperationButton(panel, "crsbDistrGoToSponsor", QStringLiteral("Перейти к спонсору текущего дистрибьютора"),
                          Glyph::GoToSponsor, thenDistrNavigation([this] {
                            // When distrGoToSponsor reports no sponsor, an info message says so.
                            // The navigation is updated in both cases.
                            if (!office_.participants.distrGoToSponsor())
                              office_.core.showMessageDlg(QStringLiteral("Поиск спонсора дистрибьютора"),
                                                 QStringLiteral("Спонсор дистрибьютора не найден!"), kMsgInfo);
                          })));
  bar->addWidget(makeOperationButton(panel, "crsbDistrInfo",
                                     QStringLiteral("Информация о текущем дистрибьюторе (включая \"дерево\")"),
                                     Glyph::Info, [this] { office_.distributorReports.distrInfo(); }));
  bar->addStretch();
  section.box->addLayout(bar);

  // The distributor details are added without stretch, so they keep their natural height while the
  // store section above takes the spare height.
  section.box->addWidget(buildDistrDetails(panel));

  services_.registerDistrNav(nav);
  return panel;
}

QWidget* CustomersPage::buildDistrDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  details->setObjectName(QStringLiteral("cpnlDistrDetails"));
  auto* box = new QVBoxLayout(details);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(3);

  ListDataSet& ds = office_.participants.distrList();
  const DisplayContext ctx = office_.displayContext();
  // No code list is passed here, so boundLineEdit falls back to its own default; the sex field
  // relies on Display::Sex instead.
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
  // Кем выдан alone has stretch 1 in this row, so it absorbs all spare width between the
  // fixed-width fields.
  row->addLayout(captioned(details, QStringLiteral("Кем выдан:"), field("DISTR_PASSPORT_ISSUE"), 0), 1);
  // the passport date stays at the right edge
  row->addLayout(captioned(details, QStringLiteral("Когда выдан:"), field("DISTR_PASSPORT_DATE", Display::Date), 95));
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Страна:"), field("DISTR_COUNTRY"), 250));
  row->addLayout(captioned(details, QStringLiteral("Индекс:"), field("DISTR_POSTCODE"), 70));
  row->addLayout(captioned(details, QStringLiteral("Субъект федерации (СФ):"), field("DISTR_PROVINCE"), 0), 1);
  box->addLayout(row);

  row = detailsRow();
  // This row has no fixed-width fields, so the three shares split its entire width.
  row->addLayout(captioned(details, QStringLiteral("Район СФ:"), field("DISTR_REGION"), 0), kDistrictShare);
  row->addLayout(captioned(details, QStringLiteral("Город:"), field("DISTR_CITY"), 0), kCityShare);
  row->addLayout(captioned(details, QStringLiteral("Адрес:"), field("DISTR_ADDRESS"), 0), kAddressShare);
  box->addLayout(row);

  row = detailsRow();
  row->addLayout(captioned(details, QStringLiteral("Регистрация:"), field("DISTR_REG_DATE", Display::Date), 100));
  row->addLayout(captioned(details, QStringLiteral("Доверенность:"), field("DISTR_STORE_ID"), 100));
  // The two 100-pixel fields take their width first, so the telephone and e-mail shares split only
  // what is left.
  row->addLayout(captioned(details, QStringLiteral("Телефон(ы):"), field("DISTR_TELEPHONES"), 0), kTelephonesShare);
  row->addLayout(captioned(details, QStringLiteral("Адрес(а) электронной почты:"), field("DISTR_EMAILS"), 0),
                 kEmailsShare);
  box->addLayout(row);
  return details;
}

void CustomersPage::showStoresGrid(bool on) {
  // Repeating a state does nothing, so one-store mode is not set again and the widgets are not
  // re-shown when the toggle brings no change.
  if (on == storesGridShown_) return;
  storesGridShown_ = on;
  // all stores while the grid shows, only the current one otherwise
  office_.participants.setOneStoreMode(!on);
  // The details panel and the grid are always shown opposite to each other, so only one of the two
  // occupies the section at a time.
  storeDetails_->setVisible(!on);
  cdgeStores_->setVisible(on);
  separator_->setVisible(!on);
  // The grid takes focus when it appears, so the keyboard moves through the rows at once.
  if (on) cdgeStores_->setFocus();
}

}  // namespace tvx
