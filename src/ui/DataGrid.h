#pragma once
// The read-only grid of the main window's lists. Ctrl+F searches its rows; double-clicking
// the border between two column titles fits the column on the left to its content; Tab and
// Shift+Tab leave it. Double-clicking a row activates it (rowActivated); so does Enter on it
// where the activation is connected to something.
#include <QTableView>
#include <QVector>

namespace tvx {

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;

  // On: the whole current row is highlighted (single selection); off: the current cell.
  void setWholeRowSelect(bool on);
  bool wholeRowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }

  // Widths of the model's columns in order; entries past the last column are ignored, as
  // are widths <= 0.
  void applyColumnWidths(const QVector<int>& widths);

  // Row of the current index, -1 when there is none.
  int currentRow() const;

  // What the search dialog starts with next time it opens.
  QString lastSearchText() const { return lastSearchText_; }
  bool lastSearchCaseSensitive() const { return lastSearchCase_; }

 public slots:
  // Fits the width of one column (logical index) to its title and its content.
  void fitColumn(int column);
  // Opens the modal search dialog over the rows.
  void openSearch();

 signals:
  void rowActivated(int row);
  void currentRowChanged(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void fetchAbove();
  bool fetchingAbove_ = false;
  QString lastSearchText_;
  bool lastSearchCase_ = false;
};

}  // namespace tvx
