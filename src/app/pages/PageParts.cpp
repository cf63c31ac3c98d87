/*
 * Factory functions that build the pages' common widgets and layouts. Widgets are created with the
 * given parent and an object name, so Qt's parent-child ownership deletes them with their page.
 * Rows made by makeToolbarRow have no parent until a caller adds them to a layout. Number fields
 * and navigation buttons are registered with PageServices when they are made, and find buttons are
 * wired to their field's search signal. buildCustomerRow combines these pieces into the row that
 * three pages share.
 */
#include "app/pages/PageParts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "app/pages/PageServices.h"
#include "ui/Buttons.h"
#include "ui/CaptionBar.h"
#include "ui/DataGrid.h"
#include "ui/NumberEdit.h"
#include "app/Office.h"

namespace tvx {

namespace {

// Prepends the page's letter: prefixed('o', "rsbCust") gives "orsbCust".
QByteArray prefixed(char prefix, const char* rest) { return QByteArray(1, prefix) + rest; }

// Wide enough for the longest customer number (ten characters).
int tenDigitWidth(const QWidget* w) { return w->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))) + 16; }

}  // namespace

// ---- page and sections

QVBoxLayout* makePageLayout(QWidget* page, int spacing) {
  // Passing the page installs this as the page's own top-level layout.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(spacing);
  return layout;
}

CaptionBar* makeCaptionBar(const Office& office, const QString& text, QWidget* parent, const char* name) {
  auto* bar = new CaptionBar(text, parent);
  // A bar made without a name keeps Qt's empty object name.
  if (name) bar->setObjectName(QLatin1String(name));
  bar->setColors(office.core.captionColor, office.core.captionFontColor, office.core.captionShadowColor);
  return bar;
}

PageSection makeSection(QWidget* parent, const char* name, const Office& office, const char* captionName,
                        const QString& caption) {
  PageSection s;
  // The panel has no margins, so its toolbar and grid line up with the caption's edges. Its items
  // are 2 pixels apart.
  s.panel = new QWidget(parent);
  s.panel->setObjectName(QLatin1String(name));
  s.box = new QVBoxLayout(s.panel);
  s.box->setContentsMargins(0, 0, 0, 0);
  s.box->setSpacing(2);
  s.caption = makeCaptionBar(office, caption, s.panel, captionName);
  s.box->addWidget(s.caption);
  return s;
}

// ---- toolbars

QHBoxLayout* makeToolbarRow(RowPacking packing, std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  // Section rows get a 2 by 1 margin and 1-pixel spacing. Page rows only change the spacing to 2
  // and keep the layout's default margins.
  if (packing == RowPacking::Section) {
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
  } else {
    row->setSpacing(2);
  }
  for (QWidget* w : widgets) row->addWidget(w);
  return row;
}

void addToolbarGap(QBoxLayout* row) { row->addSpacing(10); }

QToolButton* makeDisabledToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph) {
  QToolButton* b = makeToolButton(parent, name, hint, glyph);
  b->setEnabled(false);
  return b;
}

QToolButton* makeOperationButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph,
                                 std::function<void()> operation) {
  QToolButton* b = makeToolButton(parent, name, hint, glyph);
  // The connection's context is parent, so the connection is dropped when the parent is destroyed.
  // The operation is moved into the lambda, and the clicked flag is ignored.
  QObject::connect(b, &QAbstractButton::clicked, parent, [op = std::move(operation)] { op(); });
  return b;
}

QToolButton* makeRefreshButton(QWidget* parent, const char* name, const QString& hint, std::function<void()> refresh) {
  // Works like an operation button, with the refresh glyph fixed.
  return makeOperationButton(parent, name, hint, Glyph::Refresh, std::move(refresh));
}

NavButtons makeNavButtons(QWidget* parent, const QByteArray& namePrefix, const QString& whom) {
  // Each button is named with the prefix plus its step and hinted with "Перейти к", the ordinal
  // and whom. For example, "frsbStore" with "First" gives frsbStoreFirst, hinted "Перейти к
  // первому складу".
  auto button = [&](const char* step, const char* where, Glyph glyph) {
    return makeToolButton(parent, (namePrefix + step).constData(),
                          QStringLiteral("Перейти к ") + QString::fromUtf8(where) + QLatin1Char(' ') + whom, glyph);
  };
  NavButtons nav;
  nav.first = button("First", "первому", Glyph::First);
  nav.prior = button("Prior", "предыдущему", Glyph::Prior);
  nav.next = button("Next", "следующему", Glyph::Next);
  nav.last = button("Last", "последнему", Glyph::Last);
  return nav;
}

void addNavButtons(QBoxLayout* row, const NavButtons& nav) {
  // Always in first, prior, next, last order, with no spacing between the buttons.
  for (QAbstractButton* b : {nav.first, nav.prior, nav.next, nav.last}) row->addWidget(b);
}

// ---- searching by number

void connectQuickFind(QAbstractButton* button, NumberEdit* field) {
  // The field is the connection's context, so the connection ends with the field. A click emits
  // searchRequested with the field's own tag, the same signal and argument a search begun in the
  // field carries.
  QObject::connect(button, &QAbstractButton::clicked, field, [field] { Q_EMIT field->searchRequested(field->tag()); });
}

SearchField makeSearchField(PageServices& services, QWidget* parent, int tag, const char* name, const QString& hint,
                            int width, const char* findName, const QString& findHint) {
  SearchField s;
  s.number = new NumberEdit(tag, parent);
  s.number->setObjectName(QLatin1String(name));
  s.number->setHint(hint);
  // kTenDigitWidth is 0, so a width of 0 selects the measured width: ten '0' advances plus 16,
  // e.g. 86 pixels if a digit is 7 wide. Any other value is taken as pixels, such as 100 for the
  // store field.
  s.number->setFixedWidth(width == kTenDigitWidth ? tenDigitWidth(s.number) : width);
  services.registerNumberField(s.number);
  s.find = makeToolButton(parent, findName, findHint, Glyph::Find);
  connectQuickFind(s.find, s.number);
  return s;
}

// ---- selectors and grids

QComboBox* makeSelector(QWidget* parent, const char* name, const QString& hint) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  // Not editable, so only listed entries can be chosen.
  box->setEditable(false);
  setHint(box, hint);
  return box;
}

ColumnDef gridColumn(const QString& field, const QString& title, int width, Display display, CodeList list) {
  ColumnDef c;
  c.field = field;
  c.title = title;
  c.width = width;
  c.display = display;
  c.list = list;
  // Only Money and Number columns are right-aligned and centred vertically; other displays keep
  // ColumnDef's default alignment.
  if (display == Display::Money || display == Display::Number) c.align = Qt::AlignRight | Qt::AlignVCenter;
  return c;
}

ColumnDef gridColumn(const char* field, const char* title, int width, Display display, CodeList list) {
  // Field names are converted as Latin-1 and titles as UTF-8, so the Cyrillic column titles decode
  // correctly.
  return gridColumn(QLatin1String(field), QString::fromUtf8(title), width, display, list);
}

ListGrid makeListGrid(QWidget* parent, const char* name, Office& office, ListDataSet& list, QVector<ColumnDef> columns,
                      GridRows rows) {
  ListGrid g;
  g.grid = new DataGrid(parent);
  g.grid->setObjectName(QLatin1String(name));
  // CurrentCell leaves the grid's default selection behaviour untouched.
  if (rows == GridRows::WholeRow) g.grid->setWholeRowSelect(true);
  // The model is parented to the grid and deleted with it, and bindGrid attaches it to the grid.
  g.model = new ListModel(list, std::move(columns), office.displayContext(), g.grid);
  bindGrid(g.grid, g.model);
  return g;
}

ListGrid addToolbarAndGrid(const PageSection& section, QHBoxLayout* bar, const char* gridName, Office& office,
                           ListDataSet& list, QVector<ColumnDef> columns, GridRows rows) {
  // The stretch goes after the bar's current controls, so any control added to the bar after this
  // call lands to the right of the stretch.
  bar->addStretch();
  section.box->addLayout(bar);
  const ListGrid grid = makeListGrid(section.panel, gridName, office, list, std::move(columns), rows);
  section.box->addWidget(grid.grid, 1);
  return grid;
}

// ---- pages of large buttons

QGridLayout* makeButtonGrid(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(12, 12, 12, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  return grid;
}

QPushButton* makeGridButton(QWidget* page, const char* name, const QString& caption, const QString& hint) {
  QPushButton* b = makeBigButton(page, name, caption, hint);
  b->setMinimumWidth(220);
  return b;
}

// ---- the current customer

CustomerRow buildCustomerRow(PageServices& services, QWidget* page, char prefix, int tag, const QString& numberHint) {
  Office& office = services.office();
  CustomerRow r;
  // Both edits bind to the customer number list's CUST_ID and CUST_NAME, so they show its current
  // row. The id field gets the measured ten-digit width.
  r.id = boundLineEdit(page, office.participants.custNumberList(), QStringLiteral("CUST_ID"), Display::Text, office.displayContext());
  setHint(r.id, QStringLiteral("Номер текущего покупателя"));
  r.id->setFixedWidth(tenDigitWidth(r.id));
  r.name = boundLineEdit(page, office.participants.custNumberList(), QStringLiteral("CUST_NAME"), Display::Text, office.displayContext());
  setHint(r.name, QStringLiteral("ФИО/Название текущего покупателя"));
  r.name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Re-opening the customer list positions it without announcing the row it ends on, so the
  // fields read the row again once the re-opening is over.
  for (QLineEdit* e : {r.id, r.name})
    if (auto* bound = e->findChild<BoundField*>())
      QObject::connect(&office.participants.custNumberList(), &ListDataSet::reopened, bound, &BoundField::refresh, Qt::QueuedConnection);

  // With prefix 'o' the buttons are named orsbCustFirst through orsbCustLast, and the services
  // register them as the customer navigation.
  r.nav = makeNavButtons(page, prefixed(prefix, "rsbCust"), QStringLiteral("покупателю"));
  services.registerCustNav(r.nav);

  const SearchField search =
      makeSearchField(services, page, tag, prefixed(prefix, "edCustID").constData(), numberHint, kTenDigitWidth,
                      prefixed(prefix, "rsbCustFind").constData(), QStringLiteral("Найти покупателя по номеру"));
  r.number = search.number;
  r.find = search.find;
  // The lambda captures a pointer to Office, not the services, and runs the extended customer
  // search.
  r.richFind = makeOperationButton(page, prefixed(prefix, "rsbCustRichFind").constData(),
                                   QStringLiteral("Расширенный поиск покупателя"), Glyph::RichFind,
                                   [o = &office] { o->participants.custRichFind(); });

  // Left to right: id, then name taking the spare width, 4 pixels, navigation, 4 pixels, number
  // field, quick find and extended find.
  QHBoxLayout* row = makeToolbarRow(RowPacking::Page, {r.id});
  row->addWidget(r.name, 1);
  row->addSpacing(4);
  addNavButtons(row, r.nav);
  row->addSpacing(4);
  row->addWidget(r.number);
  row->addWidget(r.find);
  row->addWidget(r.richFind);
  r.layout = row;
  return r;
}

void layOutCustomerListPage(QWidget* page, const Office& office, const QString& caption, const CustomerRow& customer,
                            QBoxLayout* tools, DataGrid* grid) {
  // Rows are 3 pixels apart, and only the grid stretches.
  QVBoxLayout* layout = makePageLayout(page, 3);
  layout->addWidget(makeCaptionBar(office, caption, page));
  layout->addLayout(customer.layout);
  layout->addLayout(tools);
  layout->addWidget(grid, 1);
}

}  // namespace tvx
