#include "ui/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTimer>

#include "data/ListModel.h"
#include "ui/GridSearch.h"
#include "util/IdValidator.h"

namespace tvx {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setWordWrap(false);
  // read-only: Tab and Shift+Tab leave the grid instead of walking its cells
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);

  // Row colours come from the model; the selection is painted over them across the whole
  // cell, and the current row keeps its highlight when the focus is elsewhere.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);

  // The header reports the section on the left of a double-clicked border; the fitting is
  // ours rather than the table's default reaction.
  disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &DataGrid::fitColumn);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowActivated(index.row());
  });
  // A list shown from the middle (positioned by its key) reads the rows above as the grid
  // reaches its top; the rows in view stay where they are.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fetchAbove(); });
}

void DataGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  if (model) connect(model, &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { fetchAbove(); }); });
}

void DataGrid::fetchAbove() {
  auto* m = qobject_cast<ListModel*>(model());
  QScrollBar* bar = verticalScrollBar();
  if (!m || fetchingAbove_ || bar->value() > bar->minimum() || !m->canFetchBefore()) return;
  fetchingAbove_ = true;
  const int top = qMax(0, rowAt(0));
  const int added = m->fetchBefore();
  if (added > 0) {
    updateGeometries();
    scrollTo(m->index(top + added, qMax(0, columnAt(0))), QAbstractItemView::PositionAtTop);
  }
  fetchingAbove_ = false;
}

void DataGrid::setWholeRowSelect(bool on) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  const QModelIndex current = currentIndex();
  if (current.isValid() && selectionModel()) {
    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                          (on ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
  }
}

void DataGrid::applyColumnWidths(const QVector<int>& widths) {
  const int columns = model() ? model()->columnCount(rootIndex()) : 0;
  for (int i = 0; i < widths.size() && i < columns; ++i) {
    if (widths[i] > 0) setColumnWidth(i, widths[i]);
  }
}

int DataGrid::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void DataGrid::fitColumn(int column) {
  if (!model() || column < 0 || column >= model()->columnCount(rootIndex()) || isColumnHidden(column)) return;
  const int content = sizeHintForColumn(column);
  const int title = horizontalHeader()->sectionSizeHint(column);
  setColumnWidth(column, qMax(content, title));
}

void DataGrid::openSearch() {
  if (!model()) return;
  GridSearch dlg(this);
  dlg.setText(lastSearchText_);
  dlg.setCaseSensitive(lastSearchCase_);
  dlg.exec();
  lastSearchText_ = dlg.text();
  lastSearchCase_ = dlg.caseSensitive();
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    event->accept();
    openSearch();
    return;
  }
  // Enter on a row does what a double-click on it does, where a row's activation means something;
  // elsewhere Enter goes on to the window (its default button)
  if (isPlainEnter(event) && currentIndex().isValid() &&
      isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowActivated))) {
    event->accept();
    emit rowActivated(currentIndex().row());
    return;
  }
  QTableView::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.row() != previous.row()) emit currentRowChanged(current.row());
}

}  // namespace tvx
