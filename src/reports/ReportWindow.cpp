/*
 * Builds the dialog every report shares: a selection panel, a read-only grid bound to the model's
 * query through a ListModel, and a bar of four fixed-size buttons wired to select, print, export
 * and accept. select() first lets the report read its controls through readSelection, then reruns
 * the model and lays out the columns and the title row. The first show sizes the window and may
 * select once. Every resize repositions the buttons and refits the title row's height.
 */
#include "reports/ReportWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Binding.h"
#include "ui/DataGrid.h"

namespace tvx {

namespace {

// Button geometry in pixels: in the 49-pixel bar, a 33-pixel button sits (49 − 33) / 2 = 8 pixels
// from the top.
constexpr int kButtonWidth = 145;
constexpr int kButtonHeight = 33;
constexpr int kButtonGap = 7;
constexpr int kBarHeight = 49;

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setFixedSize(kButtonWidth, kButtonHeight);
  // Focusing a button does not make it the dialog's default button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ReportWindow::ReportWindow(ReportModel& model, const char* objectName, Options options, QWidget* parent)
    : QDialog(parent), model_(model), options_(options) {
  setObjectName(QLatin1String(objectName));
  setWindowTitle(model_.caption());

  selection_ = new QWidget(this);
  selection_->setObjectName(QStringLiteral("pnlSelection"));

  grid_ = new DataGrid(this);
  grid_->setObjectName(QStringLiteral("dbgReport"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWholeRowSelect(true);
  QFont gridFont(QStringLiteral("Arial"));
  gridFont.setPixelSize(12);
  grid_->setFont(gridFont);
  QFont titleFont = gridFont;
  titleFont.setBold(true);
  titleFont.setItalic(true);
  grid_->horizontalHeader()->setFont(titleFont);
  // Both the default and the minimum section size are R, so every data row is exactly R high,
  // which the arithmetic in fitTitleRow relies on.
  grid_->verticalHeader()->setDefaultSectionSize(options_.rowHeight);
  grid_->verticalHeader()->setMinimumSectionSize(options_.rowHeight);
  gridModel_ = new ListModel(model_.query(), model_.columns(), model_.displayContext(), grid_);
  const auto colours = model_.rowColorFields();
  // Row colouring is switched on only when the report names a text-colour field.
  if (!colours.first.isEmpty()) gridModel_->setRowColorFields(colours.first, colours.second);
  bindGrid(grid_, gridModel_);

  buttons_ = new QWidget(this);
  buttons_->setObjectName(QStringLiteral("pnlButtons"));
  buttons_->setFixedHeight(kBarHeight);
  btnSelect_ = makeButton(QStringLiteral("Выбрать"), "btnSelect", buttons_);
  btnPrint_ = makeButton(QStringLiteral("Печать"), "btnPrint", buttons_);
  btnExport_ = makeButton(QStringLiteral("Экспорт"), "btnExport", buttons_);
  btnClose_ = makeButton(QStringLiteral("Закрыть"), "btnClose", buttons_);
  connect(btnSelect_, &QPushButton::clicked, this, &ReportWindow::select);
  connect(btnPrint_, &QPushButton::clicked, this, &ReportWindow::print);
  connect(btnExport_, &QPushButton::clicked, this, &ReportWindow::exportData);
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(selection_);
  column->addWidget(grid_, 1);
  column->addWidget(buttons_);
}

void ReportWindow::select() {
  // If model_.select throws, the error leaves the slot before the columns and title row are laid
  // out again.
  if (readSelection) readSelection();
  model_.select();
  layOutColumns();
  fitTitleRow();
}

void ReportWindow::layOutColumns() {
  applyColumns(grid_, gridModel_);
  if (options_.fitColumns) fitColumnsToContents(grid_);
}

void ReportWindow::print() { model_.print(); }

void ReportWindow::exportData() { model_.exportToExcel(); }

void ReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The shown_ flag makes later shows neither resize the window nor select again.
  if (shown_) return;
  shown_ = true;
  resize(options_.designSize);
  setMinimumSize(options_.designSize);
  if (options_.selectOnShow) select();
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  placeButtons();
  fitTitleRow();
}

// Example with a bar 632 wide: Закрыть at x 480, Экспорт at 328 and Печать at 176, each 145 wide
// with 7-pixel gaps between them. Выбрать stays 7 pixels from the left edge.
void ReportWindow::placeButtons() {
  const int w = buttons_->width();
  const int top = (kBarHeight - kButtonHeight) / 2;
  btnSelect_->move(kButtonGap, top);
  btnClose_->move(w - kButtonGap - kButtonWidth, top);
  btnExport_->move(w - 2 * (kButtonGap + kButtonWidth), top);
  btnPrint_->move(w - 3 * (kButtonGap + kButtonWidth), top);
}

void ReportWindow::fitTitleRow() {
  const int r = options_.rowHeight;
  const int h = grid_->height();
  // This guard avoids a modulo by zero and a negative remainder.
  if (r <= 0 || h <= 36) return;
  // Example with R = 17, a grid 300 high and titleExtra 11: (300 − 36) mod 17 = 9, so the title
  // row is 20 high.
  grid_->horizontalHeader()->setFixedHeight((h - 36) % r + options_.titleExtra);
}

}  // namespace tvx
