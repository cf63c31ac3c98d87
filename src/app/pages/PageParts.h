#pragma once
// Pieces shared by the main window's pages: caption bars and sections, toolbar rows and their
// buttons, the number fields for searching, selectors, grids, and the current-customer row of
// "Заказы", "Выплаты" and "Бонусы".
#include <QString>
#include <QVector>
#include <functional>
#include <initializer_list>

#include "ui/Binding.h"
#include "ui/Glyphs.h"
#include "data/ListModel.h"

class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tvx {

class PageServices;
class CaptionBar;
class Office;
class DataGrid;
class NumberEdit;

// ---- page and sections

// The page's own layout, a column of its sections with a 4-pixel margin; `spacing` apart.
QVBoxLayout* makePageLayout(QWidget* page, int spacing);

// A caption bar in the office's caption colours; named `name` when one is given.
CaptionBar* makeCaptionBar(const Office& office, const QString& text, QWidget* parent, const char* name = nullptr);

// A section of a page: a panel named `name` whose column starts with its caption bar; the
// caller adds the rest below the bar.
struct PageSection {
  QWidget* panel = nullptr;
  QVBoxLayout* box = nullptr;
  CaptionBar* caption = nullptr;
};
PageSection makeSection(QWidget* parent, const char* name, const Office& office, const char* captionName,
                        const QString& caption);

// ---- toolbars

// How a row of controls is packed: the section toolbars of "Покупатели", "Финансы" and
// "Прайс-лист" sit tight under their bars (1 pixel apart, a 2 x 1 margin); the rows of
// "Заказы", "Выплаты" and "Бонусы" keep their controls 2 pixels apart.
enum class RowPacking { Section, Page };

// A row of controls, `widgets` first, from the left; the caller adds the stretch where it wants.
QHBoxLayout* makeToolbarRow(RowPacking packing, std::initializer_list<QWidget*> widgets = {});

// The gap between groups of buttons on a section toolbar.
void addToolbarGap(QBoxLayout* row);

// A toolbar button whose operation the program does not offer yet: it shows its hint and stays
// disabled.
QToolButton* makeDisabledToolButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph);

// A toolbar button that runs `refresh` (re-reading a list) when clicked.
// A tool button that runs `operation` when clicked.
QToolButton* makeOperationButton(QWidget* parent, const char* name, const QString& hint, Glyph glyph,
                                 std::function<void()> operation);
QToolButton* makeRefreshButton(QWidget* parent, const char* name, const QString& hint, std::function<void()> refresh);

// The four navigation buttons of a number list, named `<namePrefix>First`, `...Prior`,
// `...Next` and `...Last`, with the hints "Перейти к первому <whom>" and so on (`whom` in the
// dative: "складу", "покупателю").
NavButtons makeNavButtons(QWidget* parent, const QByteArray& namePrefix, const QString& whom);
void addNavButtons(QBoxLayout* row, const NavButtons& nav);

// ---- searching by number

// Makes `button` run the search of `field`, exactly as Enter in the field does.
void connectQuickFind(QAbstractButton* button, NumberEdit* field);

// Width of a number field that fits the longest customer number (ten characters).
inline constexpr int kTenDigitWidth = 0;

// A number field for searching (search action `tag`), registered with the window, and the find
// button beside it that runs the same search. `width` is the field's fixed width, or
// kTenDigitWidth.
struct SearchField {
  NumberEdit* number = nullptr;
  QToolButton* find = nullptr;
};
SearchField makeSearchField(PageServices& services, QWidget* parent, int tag, const char* name, const QString& hint,
                            int width, const char* findName, const QString& findHint);

// ---- selectors and grids

// A drop-down list that is not editable (periods, suppliers, grantees).
QComboBox* makeSelector(QWidget* parent, const char* name, const QString& hint);

// A grid column; amounts and numbers are aligned on the right.
ColumnDef gridColumn(const QString& field, const QString& title, int width, Display display = Display::Text,
                     CodeList list = CodeList::StoreTypes);
ColumnDef gridColumn(const char* field, const char* title, int width, Display display = Display::Text,
                     CodeList list = CodeList::StoreTypes);

// Whether a grid highlights the whole current row or only its current cell.
enum class GridRows { CurrentCell, WholeRow };

// A grid named `name` that shows `list` in `columns` through a list model of its own.
struct ListGrid {
  DataGrid* grid = nullptr;
  ListModel* model = nullptr;
};
ListGrid makeListGrid(QWidget* parent, const char* name, Office& office, ListDataSet& list, QVector<ColumnDef> columns,
                      GridRows rows);

// Ends a section with its toolbar `bar`, packed on the left, and the grid of the section's list
// below it, which takes the rest of the height.
ListGrid addToolbarAndGrid(const PageSection& section, QHBoxLayout* bar, const char* gridName, Office& office,
                           ListDataSet& list, QVector<ColumnDef> columns, GridRows rows);

// ---- pages of large buttons ("Отчеты", "Настройки")

// The page's grid of large buttons, 12 pixels around and between them.
QGridLayout* makeButtonGrid(QWidget* page);
// A large button of such a grid, at least 220 pixels wide.
QPushButton* makeGridButton(QWidget* page, const char* name, const QString& caption, const QString& hint);

// ---- the current customer

// The current-customer row that "Заказы", "Выплаты" and "Бонусы" share: the number and name of
// the customer list's current row, the four navigation buttons, the number field for searching
// and the quick and extended find buttons. Controls are named with the page's prefix ("o",
// "u", "b"): `<p>edCustID`, `<p>rsbCustFirst`, ... The number field, the navigation and the quick
// find are registered with and wired to the window's services.
struct CustomerRow {
  QBoxLayout* layout = nullptr;
  QLineEdit* id = nullptr;
  QLineEdit* name = nullptr;
  NumberEdit* number = nullptr;
  QToolButton* find = nullptr;
  QToolButton* richFind = nullptr;
  NavButtons nav;
};
CustomerRow buildCustomerRow(PageServices& services, QWidget* page, char prefix, int tag, const QString& numberHint);

// Lays out a page of one of the current customer's lists ("Выплаты", "Бонусы"): the caption
// bar, the customer row, the toolbar and the grid, which takes the rest of the height.
void layOutCustomerListPage(QWidget* page, const Office& office, const QString& caption, const CustomerRow& customer,
                            QBoxLayout* tools, DataGrid* grid);

}  // namespace tvx
