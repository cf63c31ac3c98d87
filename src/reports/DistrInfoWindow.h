#pragma once
// The distributor information window: the distributor's numbers and name, its personal volume
// and active first-level members (each computed on request), and its downline built on
// "Выбрать" (once per opening) with the progress shown in the caption bar above the grid. The
// depth and volume fields filter what "Печать" and "Экспорт" write. While a computation runs,
// every button, the close box and Esc are ignored; the window stays responsive.
#include "reports/DistrInfoReport.h"
#include "reports/ReportWindow.h"

class QLabel;
class QLineEdit;

namespace tvx {

class CaptionBar;
class DecimalSpinEdit;

class DistrInfoWindow : public ReportWindow {
  Q_OBJECT
 public:
  DistrInfoWindow(DistrInfoReport& report, QWidget* parent = nullptr);

  bool busy() const { return busy_; }
  // The caption bar's text: "Дерево" дистрибьютора, the progress, or the failure.
  QString treeCaption() const;

 public slots:
  void calcPersonalVolume();
  void calcActiveFirstLevel();
  void buildTree();
  void printTree();
  void exportTree();

 protected:
  void done(int result) override;

 private:
  void readFilter();
  void repaintNow();

  DistrInfoReport& report_;
  bool busy_ = false;
  QLabel* lblSumScores_ = nullptr;
  QLabel* lblSumPrices_ = nullptr;
  QLabel* lblActive_ = nullptr;
  CaptionBar* caption_ = nullptr;
  QLineEdit* edtLevel_ = nullptr;
  DecimalSpinEdit* edtPV_ = nullptr;
};

}  // namespace tvx
