#pragma once
// The window every report of the program shares: the report's selection controls on a panel at
// the top, a read-only grid over the report's query, and "Выбрать", "Печать", "Экспорт" and
// "Закрыть" at the bottom. "Выбрать" runs the query with the chosen conditions; "Печать" and
// "Экспорт" hand the report's printed form and workbook to the document sink and do nothing
// while the query shows no rows; "Закрыть" closes the window.
//
// On showing, the window takes its design size as its first and minimum size and runs
// "Выбрать" once (unless the report opens empty). On resizing, "Печать", "Экспорт" and
// "Закрыть" keep their places from the right edge, 7 pixels apart, and the grid's title row
// takes the height ((grid height − 36) mod R) + 11, R being the data rows' height, so that the
// grid shows whole rows only.
#include <QDialog>
#include <QSize>
#include <functional>

#include "reports/ReportModel.h"

class QPushButton;
class QVBoxLayout;

namespace tvx {

class DataGrid;
class ListModel;

class ReportWindow : public QDialog {
  Q_OBJECT
 public:
  struct Options {
    QSize designSize{632, 432};
    int rowHeight = 17;      // R: 18 in the reserves and reconciliation windows
    int titleExtra = 11;     // the sales analysis adds 14
    bool selectOnShow = true;
    bool fitColumns = false;  // after "Выбрать" every column fits its content
  };

  ReportWindow(ReportModel& model, const char* objectName, Options options, QWidget* parent = nullptr);

  // Where the report puts its selection controls (the panel stretches with the window).
  QWidget* selectionPanel() const { return selection_; }
  // Runs before every "Выбрать": the report reads its controls into its inputs.
  std::function<void()> readSelection;

  ReportModel& model() const { return model_; }
  DataGrid* grid() const { return grid_; }
  ListModel* gridModel() const { return gridModel_; }
  QPushButton* selectButton() const { return btnSelect_; }
  QPushButton* printButton() const { return btnPrint_; }
  QPushButton* exportButton() const { return btnExport_; }
  QPushButton* closeButton() const { return btnClose_; }

 public slots:
  void select();
  void print();
  void exportData();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The grid's columns after a selection: their design widths, or fitted to their content.
  void layOutColumns();

 private:
  void placeButtons();
  void fitTitleRow();

  ReportModel& model_;
  Options options_;
  bool shown_ = false;
  QWidget* selection_ = nullptr;
  DataGrid* grid_ = nullptr;
  ListModel* gridModel_ = nullptr;
  QWidget* buttons_ = nullptr;
  QPushButton* btnSelect_ = nullptr;
  QPushButton* btnPrint_ = nullptr;
  QPushButton* btnExport_ = nullptr;
  QPushButton* btnClose_ = nullptr;
};

}  // namespace tvx
