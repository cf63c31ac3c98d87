/*
 * Builds the two stock windows on top of ReportWindow. Each one fills the selection panel with
 * controls that start from the report's current fields. Each also sets readSelection, which copies
 * the controls back into the report. The store window sends its Select button to choose, which
 * reads the controls, stops when no price category is chosen, and only then calls select. On its
 * first show it runs choose once, or disables its controls when the report offers no categories.
 * The consolidated window leaves the Select button as the base wires it and stores the chosen
 * category numbers, 0 for an empty choice.
 */
#include "reports/ReservesWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/Seam.h"

namespace tvx {

// Buttons fill the grid row by row: with 3 columns, item 4 lands in row 1, column 1. Only the
// button at `checked` is checked, so a `checked` outside 0..size-1 leaves none checked and
// checkedId() then returns -1.
QGroupBox* makeRadioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                          int columns, int checked, QButtonGroup** group) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(8, 4, 8, 4);
  // The group is parented to the box, so both live as long as the panel. The ids are positions, so
  // checkedId() gives the same numbers as the report's Condition, Quantity and SortBy values.
  auto* buttons = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    buttons->addButton(b, i);
    grid->addWidget(b, i / columns, i % columns);
    if (i == checked) b->setChecked(true);
  }
  *group = buttons;
  return box;
}

ReservesWindow::ReservesWindow(ReservesReport& report, QWidget* parent)
    : ReportWindow(report, "RepReservesFRM", {QSize(632, 432), 18, 11, false}, parent), report_(report) {
  selectButton()->setToolTip(QStringLiteral("Выбрать остатки продукции исходя из условий выборки"));
  printButton()->setToolTip(QStringLiteral("Печатать остатки продукции"));
  exportButton()->setToolTip(QStringLiteral("Экспортировать остатки продукции в MS Excel"));
  closeButton()->setToolTip(QStringLiteral("Закрыть окно"));
  // Without this disconnect one click would run both select and choose, and the query would run
  // even when checkCategory refuses.
  disconnect(selectButton(), &QPushButton::clicked, this, &ReportWindow::select);
  connect(selectButton(), &QPushButton::clicked, this, &ReservesWindow::choose);

  QWidget* panel = selectionPanel();
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(7, 4, 8, 4);
  column->addWidget(makeRadioGroup(panel, "rgrpCondition", QStringLiteral(" Условие выборки "),
                                   {QStringLiteral("Все"), QStringLiteral("Только сетевой"),
                                    QStringLiteral("Только не сетевой")},
                                   3, report.condition, &condition_));
  column->addWidget(makeRadioGroup(
      panel, "rgrpQty", QStringLiteral(" Количество "),
      {QStringLiteral("Все"), QStringLiteral("Только < 0"), QStringLiteral("Только = 0"), QStringLiteral("Только >= 0"),
       QStringLiteral("Только > 0"), QStringLiteral("Только <> 0")},
      3, report.quantity, &quantity_));
  column->addWidget(makeRadioGroup(panel, "rgrpSort", QStringLiteral(" Сортировать по "),
                                   {QStringLiteral("Серии, артикулу"), QStringLiteral("Артикулу"),
                                    QStringLiteral("Количеству"), QStringLiteral("Названию")},
                                   4, report.sortBy, &sort_));
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Категория цены:"), panel);
  category_ = new QComboBox(panel);
  category_->setObjectName(QStringLiteral("cbxPC"));
  category_->setEditable(false);
  label->setBuddy(category_);
  for (const auto& pc : report.categories()) category_->addItem(pc.second, pc.first);
  // A categoryIndex of -1 leaves the box with no current item, which matches "none chosen" in the
  // report.
  category_->setCurrentIndex(report.categoryIndex());
  row->addWidget(label);
  row->addWidget(category_, 1);
  column->addLayout(row);

  // setCategoryIndex turns the box's -1 (nothing chosen, or an empty box) into the report's -1, so
  // checkCategory refuses it.
  readSelection = [this] {
    report_.condition = condition_->checkedId();
    report_.quantity = quantity_->checkedId();
    report_.sortBy = sort_->checkedId();
    report_.setCategoryIndex(category_->currentIndex());
  };
}

void ReservesWindow::choose() {
  readSelection();
  // checkCategory has already shown its message, so this only moves focus to the box for the user
  // to pick one.
  if (!report_.checkCategory()) {
    category_->setFocus();
    return;
  }
  select();
}

void ReservesWindow::showEvent(QShowEvent* event) {
  ReportWindow::showEvent(event);
  // opened_ limits the automatic first selection to the first show; showing the window again keeps
  // the grid as it is.
  if (opened_) return;
  opened_ = true;
  // With no categories checkCategory could never pass, so every button that needs a category is
  // switched off instead.
  if (report_.categories().isEmpty()) {
    report_.core().showMessageDlg(windowTitle(),
                                  QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее."), kMsgInfo);
    category_->setEnabled(false);
    selectButton()->setEnabled(false);
    printButton()->setEnabled(false);
    exportButton()->setEnabled(false);
    return;
  }
  choose();
}

ConsolidatedReservesWindow::ConsolidatedReservesWindow(ConsolidatedReservesReport& report, QWidget* parent)
    : ReportWindow(report, "RepConsolReservesFRM", {QSize(900, 432), 18, 11, true}, parent) {
  selectButton()->setToolTip(QStringLiteral("Выбрать сводные остатки продукции всех складов"));
  printButton()->setToolTip(QStringLiteral("Печатать сводные остатки продукции"));
  exportButton()->setToolTip(QStringLiteral("Экспортировать сводные остатки продукции в MS Excel"));
  closeButton()->setToolTip(QStringLiteral("Закрыть окно"));

  // the categories of the two prices, each named after its column
  QWidget* panel = selectionPanel();
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(7, 6, 8, 6);
  // findData returns -1 for a number not among the categories, which leaves that box with no
  // current item.
  auto category = [&](const char* name, const QString& label, int chosen) {
    auto* box = new QComboBox(panel);
    box->setObjectName(QLatin1String(name));
    for (const auto& pc : report.categories()) box->addItem(pc.second, pc.first);
    box->setCurrentIndex(box->findData(chosen));
    auto* caption = new QLabel(label, panel);
    caption->setBuddy(box);
    row->addWidget(caption);
    row->addWidget(box, 1);
    return box;
  };
  supply_ = category("cbxSupplyPC", QStringLiteral("Категория цен \"Цена п.\":"), report.supplyCategory);
  row->addSpacing(16);
  sale_ = category("cbxSalePC", QStringLiteral("Категория цен \"Цена\":"), report.saleCategory);
  // The closure holds the report by reference, so the report must outlive this window. An empty
  // box stores 0 as its category.
  readSelection = [this, &report] {
    report.supplyCategory = supply_->currentIndex() < 0 ? 0 : supply_->currentData().toInt();
    report.saleCategory = sale_->currentIndex() < 0 ? 0 : sale_->currentData().toInt();
  };
}

}  // namespace tvx
