// src/ui, beside src/data: what every dialog and page shares, the widgets (grids, number, date
// and decimal fields, caption bar, buttons, glyphs), the editing-dialog base and its parts, the
// message and log windows, and the binding of widgets to lists. It includes src/data and
// src/util only.
//
// This file: widgets bound to the fields of a list's current row, grids and navigation buttons.
#include "ui/Binding.h"

#include <QFontMetrics>
#include <QLocale>

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace tvx {

BoundField::BoundField(QWidget* editor, ListDataSet& ds, ColumnDef column, DisplayContext ctx)
    : QObject(editor), editor_(editor), ds_(ds), column_(std::move(column)), ctx_(std::move(ctx)) {
  connect(&ds_, &ListDataSet::currentChanged, this, &BoundField::refresh);
  connect(&ds_, &ListDataSet::reopened, this, &BoundField::refresh);
  refresh();
}

void BoundField::refresh() {
  if (!editor_) return;
  const QString text = ds_.current() >= 0 ? displayText(ds_.field(column_.field), column_, ctx_) : QString();
  if (auto* e = qobject_cast<QLineEdit*>(editor_)) {
    e->setText(text);
    e->setCursorPosition(0);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(editor_)) {
    m->setPlainText(text);
  }
}

QLineEdit* boundLineEdit(QWidget* parent, ListDataSet& ds, const QString& field, Display display, DisplayContext ctx,
                         CodeList list) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(field);
  e->setReadOnly(true);
  ColumnDef c;
  c.field = field;
  c.display = display;
  c.list = list;
  new BoundField(e, ds, c, std::move(ctx));
  return e;
}

QPlainTextEdit* boundMemo(QWidget* parent, ListDataSet& ds, const QString& field, DisplayContext ctx) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(field);
  m->setReadOnly(true);
  ColumnDef c;
  c.field = field;
  new BoundField(m, ds, c, std::move(ctx));
  return m;
}

int minimumColumnWidth(const ColumnDef& column, const QFontMetrics& metrics) {
  // the widest text the column's display rule makes, in the grid's font, with the cell's margins
  QString widest;
  switch (column.display) {
    case Display::Date: widest = QStringLiteral("31.12.2026"); break;
    case Display::Time: widest = QStringLiteral("23:59:59"); break;
    case Display::Money: widest = QStringLiteral("999999999999") + QLocale().decimalPoint() + QStringLiteral("99"); break;
    case Display::Number: widest = QStringLiteral("-999999"); break;
    default: return 0;
  }
  return metrics.horizontalAdvance(widest) + 2 * metrics.averageCharWidth();
}

void applyColumns(QTableView* view, const ListModel* model) {
  const auto& cols = model->columns();
  const QFontMetrics metrics(view->font());
  for (int i = 0; i < cols.size(); ++i) {
    // the widths given are minimums: the column is at least as wide as what it shows
    view->setColumnWidth(i, std::max(cols[i].width, minimumColumnWidth(cols[i], metrics)));
    view->setColumnHidden(i, !cols[i].visible);
  }
}

void fitColumnsToContents(QTableView* view) {
  if (!view->model()) return;
  for (int i = 0; i < view->model()->columnCount(); ++i)
    if (!view->isColumnHidden(i)) view->resizeColumnToContents(i);
}

void bindGrid(QTableView* view, ListModel* model) {
  view->setModel(model);
  applyColumns(view, model);
  ListDataSet* ds = &model->dataSet();
  auto syncFromList = [view, ds] {
    const int row = ds->current();
    QItemSelectionModel* sel = view->selectionModel();
    if (!sel) return;
    const QModelIndex cur = sel->currentIndex();
    if (row < 0) {
      sel->clearCurrentIndex();
      return;
    }
    if (cur.isValid() && cur.row() == row) return;
    const int col = cur.isValid() ? cur.column() : 0;
    const QModelIndex idx = view->model()->index(row, col);
    sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(idx);
  };
  QObject::connect(ds, &ListDataSet::currentChanged, view, syncFromList);
  QObject::connect(model, &QAbstractItemModel::modelReset, view, syncFromList, Qt::QueuedConnection);
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                   [ds](const QModelIndex& current) {
                     if (current.isValid() && current.row() != ds->current()) ds->setCurrent(current.row());
                   });
  QObject::connect(model, &QAbstractItemModel::modelReset, view, [view, model] { applyColumns(view, model); });
  syncFromList();
}

void updateNavButtons(const ListDataSet& ds, const NavButtons& nav) {
  const bool empty = ds.current() < 0;
  const bool atBegin = empty || ds.bof();
  const bool atEnd = empty || ds.eof();
  if (nav.first) nav.first->setEnabled(!atBegin);
  if (nav.prior) nav.prior->setEnabled(!atBegin);
  if (nav.next) nav.next->setEnabled(!atEnd);
  if (nav.last) nav.last->setEnabled(!atEnd);
}

}  // namespace tvx
