#pragma once
// The search dialog of a grid: finds the next (or previous) row whose displayed text
// contains the given text, in one column or in all of them, wrapping round once.
#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tvx {

class GridSearch : public QDialog {
  Q_OBJECT
 public:
  explicit GridSearch(QTableView* grid, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  bool caseSensitive() const;
  void setCaseSensitive(bool on);
  // Logical column searched, -1 for all visible columns.
  int column() const;

  // Moves the grid to the next or previous match and returns true, or shows "not found".
  bool find(bool forward);

  // How "not found" is told; the message window by default.
  std::function<void(const QString& caption, const QString& text)> showMessage;

 private:
  bool rowMatches(int row, int* hitColumn) const;
  void updateButtons();

  QTableView* grid_;
  QLineEdit* edtText_ = nullptr;
  QComboBox* cbxColumn_ = nullptr;
  QCheckBox* chbCase_ = nullptr;
  QPushButton* btnNext_ = nullptr;
  QPushButton* btnPrior_ = nullptr;
  QPushButton* btnClose_ = nullptr;
  // Logical column of each drop-down entry after the first.
  QVector<int> columns_;
};

}  // namespace tvx
