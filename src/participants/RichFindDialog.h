#pragma once
// The extended search window: find stores or distributors by a piece of the name or by number,
// walk a distributor's sponsor and first level, and choose one ("Выбрать"). It shows the search
// (RichFind) it is given; the searches themselves read the database there.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tvx {

class DataGrid;
class RichFind;

class RichFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit RichFindDialog(RichFind& finder, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The grids' columns: their design widths, or fitted to their content on a window wider than
  // 840 pixels.
  void layOutColumns();
  // "Выбрать": the current row becomes the result and the dialog closes.
  void chooseCurrent();
  void findByName();
  void findById();
  void showFinder();

  RichFind& finder_;
  bool shown_ = false;

  QRadioButton* rbnStores = nullptr;
  QRadioButton* rbnDistrs = nullptr;
  QLineEdit* edtName = nullptr;
  QToolButton* rsbFindByName = nullptr;
  QLineEdit* edtID = nullptr;
  QToolButton* rsbFindByID = nullptr;
  QLabel* rlState = nullptr;
  DataGrid* edgStores = nullptr;
  DataGrid* edgDistrs = nullptr;
  QPushButton* rsbCheck = nullptr;
  QPushButton* rsbGoToSponsor = nullptr;
  QPushButton* rsb1Level = nullptr;
  QPushButton* rsbAll = nullptr;
};

}  // namespace tvx
