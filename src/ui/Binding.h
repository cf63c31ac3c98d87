#pragma once
// Binding widgets to the subsystems' lists: read-only fields that show a field of the current
// row, grids that follow (and move) the current row, and navigation buttons.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "data/ListModel.h"

class QFontMetrics;
class QTableView;
class QAbstractButton;

namespace tvx {

// A read-only field showing one field of a list's current row under a display rule.
class BoundField : public QObject {
  Q_OBJECT
 public:
  BoundField(QWidget* editor, ListDataSet& ds, ColumnDef column, DisplayContext ctx);
  void refresh();

 private:
  QPointer<QWidget> editor_;
  ListDataSet& ds_;
  ColumnDef column_;
  DisplayContext ctx_;
};

// Creates a read-only line edit bound to a field (object name = the field name).
QLineEdit* boundLineEdit(QWidget* parent, ListDataSet& ds, const QString& field, Display display, DisplayContext ctx,
                         CodeList list = CodeList::StoreTypes);
// A read-only multi-line field bound to a field.
QPlainTextEdit* boundMemo(QWidget* parent, ListDataSet& ds, const QString& field, DisplayContext ctx);

// Makes `view` show `model`: column widths and hidden columns from the definitions, and the
// current row kept in step with the list in both directions.
void bindGrid(QTableView* view, ListModel* model);
// The least width a column of dates, times, amounts or numbers needs to show its widest text in
// these metrics (0 for other columns).
int minimumColumnWidth(const ColumnDef& column, const QFontMetrics& metrics);
// Applies the model's column definitions (widths, hidden columns) to the view again; a width
// given is a minimum, widened to what the column's display needs.
void applyColumns(QTableView* view, const ListModel* model);
// Fits every shown column of the view to its title and the texts of its rows.
void fitColumnsToContents(QTableView* view);

// The four navigation buttons of one list.
struct NavButtons {
  QAbstractButton* first = nullptr;
  QAbstractButton* prior = nullptr;
  QAbstractButton* next = nullptr;
  QAbstractButton* last = nullptr;
};
// "first" and "previous" enabled unless the list is at its beginning, "next" and "last" unless
// it is at its end.
void updateNavButtons(const ListDataSet& ds, const NavButtons& nav);

}  // namespace tvx
