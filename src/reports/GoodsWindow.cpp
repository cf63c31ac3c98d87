/*
 * Builds the purchases window's selection panel from the report's lists and its selection fields,
 * and sends the select button to choose instead of the base select. readSelection copies every
 * control back into the GoodsReport fields. choose runs readSelection and stops with the focus on
 * the category box when checkCategory fails; otherwise it selects and then reapplies the grid's
 * columns and row colours for the grouping just run. On the first showing, if the periods, stores
 * or categories list is empty, the first empty one is reported and the panel, select and print
 * buttons are disabled.
 */
#include "reports/GoodsWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "data/Seam.h"
#include "reports/ReservesWindow.h"
#include "data/ListModel.h"
#include "ui/Binding.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

namespace tvx {

namespace {

// Not editable, so only listed items can be current; the object name is the one given.
QComboBox* combo(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(false);
  return box;
}

// A label that toggles a check box when clicked.
class ToggleLabel : public QLabel {
 public:
  ToggleLabel(const QString& text, QCheckBox* box, QWidget* parent) : QLabel(text, parent), box_(box) {}

 protected:
  // Any release over the label, whatever the button, toggles the box; the label keeps no state of
  // its own.
  void mouseReleaseEvent(QMouseEvent*) override { box_->toggle(); }

 private:
  // Not deleted by the label.
  QCheckBox* box_;
};

}  // namespace

GoodsWindow::GoodsWindow(GoodsReport& report, QWidget* parent)
    : ReportWindow(report, "RepGoodsFRM", {QSize(768, 552), 17, 11, false}, parent), report_(report) {
  // Without this disconnect both slots would run and the base select would query before choose can
  // refuse a selection without a category.
  disconnect(selectButton(), &QPushButton::clicked, this, &ReportWindow::select);
  connect(selectButton(), &QPushButton::clicked, this, &GoodsWindow::choose);
  const GoodsReport::Lists& lists = report.lists();
  QWidget* panel = selectionPanel();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(7, 4, 8, 4);

  first_ = new DateEdit(panel);
  first_->setObjectName(QStringLiteral("dtpFirstDate"));
  first_->setDate(report.firstDate);
  last_ = new DateEdit(panel);
  last_->setObjectName(QStringLiteral("dtpLastDate"));
  last_->setDate(report.lastDate);
  grid->addWidget(new QLabel(QStringLiteral("Начальная дата:"), panel), 0, 0);
  grid->addWidget(first_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Конечная дата:"), panel), 0, 2);
  grid->addWidget(last_, 0, 3);

  // The buttons follow the PeriodMode order, and report.periodMode gives the initial check; the
  // group is stored in periodMode_ for readSelection.
  grid->addWidget(makeRadioGroup(panel, "rgrpPeriod", QStringLiteral(" Период "),
                                 {QStringLiteral("Не учитывать период"), QStringLiteral("Учитывать период"),
                                  QStringLiteral("Только за период")},
                                 3, report.periodMode, &periodMode_),
                  1, 0, 1, 3);
  period_ = combo(panel, "cbxPeriod");
  for (const auto& p : lists.periods) period_->addItem(p.second, p.first);
  // findData gives -1 for an id not in the list, leaving no period current; readSelection then
  // stores periodId 0.
  period_->setCurrentIndex(period_->findData(report.periodId));
  grid->addWidget(period_, 1, 3);

  grid->addWidget(makeRadioGroup(panel, "rgrpCondition", QStringLiteral(" Условие выборки "),
                                 {QStringLiteral("Все"), QStringLiteral("Только сетевой"),
                                  QStringLiteral("Только не сетевой")},
                                 3, report.condition, &condition_),
                  2, 0, 1, 4);

  sessionOnly_ = new QCheckBox(QStringLiteral("Только с номером сессии:"), panel);
  sessionOnly_->setObjectName(QStringLiteral("chbSession"));
  sessionOnly_->setChecked(report.sessionOnly);
  session_ = combo(panel, "cbxSession");
  session_->setToolTip(QStringLiteral("Если выбрана не нулевая сессия, то параметры даты и периода игнорируются"));
  // With no sessions a single "0" is offered, so the box always has a current item.
  if (lists.sessions.isEmpty()) session_->addItem(QStringLiteral("0"), 0);
  for (int s : lists.sessions) session_->addItem(QString::number(s), s);
  // The first session is current, whatever the report's session was.
  session_->setCurrentIndex(0);
  grid->addWidget(sessionOnly_, 3, 0);
  grid->addWidget(session_, 3, 1);

  buyers_ = combo(panel, "cbxBuyers");
  buyers_->addItems({QStringLiteral("Все покупатели"), QStringLiteral("Только дистрибьюторы"),
                     QStringLiteral("Только буфера"), QStringLiteral("Только склады"), QStringLiteral("Только служебные"),
                     QStringLiteral("Только дистрибьюторы и буфера"), QStringLiteral("Только склады и буфера")});
  // The index is the report's buyers value, 0..6 in the order of the texts above.
  buyers_->setCurrentIndex(report.buyers);
  grid->addWidget(new QLabel(QStringLiteral("Кем закупленно:"), panel), 3, 2);
  grid->addWidget(buyers_, 3, 3);

  storeOnly_ = new QCheckBox(panel);
  storeOnly_->setObjectName(QStringLiteral("chbStore"));
  storeOnly_->setChecked(report.storeOnly);
  store_ = combo(panel, "cbxStore");
  for (const auto& s : lists.stores) store_->addItem(s.second, s.first);
  // An unknown storeId leaves index -1; readSelection then clears storeOnly even when the box is
  // checked.
  store_->setCurrentIndex(store_->findData(report.storeId));
  auto* storeRow = new QHBoxLayout;
  storeRow->addWidget(storeOnly_);
  // The check box has no text of its own; clicking this caption toggles it.
  storeRow->addWidget(new ToggleLabel(QStringLiteral("Со склада:"), storeOnly_, panel));
  grid->addLayout(storeRow, 4, 0);
  grid->addWidget(store_, 4, 1);

  category_ = combo(panel, "cbxPC");
  for (const auto& pc : lists.categories) category_->addItem(pc.second, pc.first);
  // The default categoryId -1 selects nothing unless a category with that id is listed, so the
  // user must pick one before choose proceeds.
  category_->setCurrentIndex(category_->findData(report.categoryId));
  grid->addWidget(new QLabel(QStringLiteral("Категория цены:"), panel), 4, 2);
  grid->addWidget(category_, 4, 3);

  grid->addWidget(makeRadioGroup(panel, "rgrpGrouping", QStringLiteral(" Группировать по "),
                                 {QStringLiteral("Артикулу"), QStringLiteral("Наименованию")}, 2, report.grouping,
                                 &grouping_),
                  5, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // Run by choose before each selection. With no current item periodId becomes 0 and categoryId
  // -1, and sessionOnly and storeOnly are true only when their box is checked and has a current
  // item.
  readSelection = [this] {
    report_.firstDate = first_->date();
    report_.lastDate = last_->date();
    report_.periodMode = periodMode_->checkedId();
    report_.periodId = period_->currentIndex() < 0 ? 0 : period_->currentData().toInt();
    report_.condition = condition_->checkedId();
    report_.sessionOnly = sessionOnly_->isChecked() && session_->currentIndex() >= 0;
    report_.session = session_->currentData().toInt();
    report_.buyers = buyers_->currentIndex();
    report_.storeOnly = storeOnly_->isChecked() && store_->currentIndex() >= 0;
    report_.storeId = store_->currentData().toString();
    report_.categoryId = category_->currentIndex() < 0 ? -1 : category_->currentData().toInt();
    report_.grouping = grouping_->checkedId();
  };
}

// The select button's slot: the selection is read first, so checkCategory sees the category just
// chosen.
void GoodsWindow::choose() {
  readSelection();
  if (!report_.checkCategory()) {
    category_->setFocus();
    return;
  }
  // The grouping may have changed since the last query, so the columns are rebuilt only after
  // select has run it.
  select();
  // the columns and colours of the grouping just selected: by name no article and no colours
  gridModel()->setColumns(report_.columns());
  const auto colours = report_.rowColorFields();
  gridModel()->setRowColorFields(colours.first, colours.second);
  // Applies the new column set to the visible grid.
  applyColumns(grid(), gridModel());
}

void GoodsWindow::showEvent(QShowEvent* event) {
  ReportWindow::showEvent(event);
  // The tables are checked on the first showing only; later showings just pass to the base window.
  if (opened_) return;
  opened_ = true;
  const GoodsReport::Lists& lists = report_.lists();
  QString empty;
  // Only the first empty table, in the order periods, stores, categories, is reported.
  if (lists.periods.isEmpty()) empty = QStringLiteral("Таблица \"Периоды\" пуста. Сначала заполните ее.");
  else if (lists.stores.isEmpty()) empty = QStringLiteral("Таблица \"Склады\" пуста. Сначала заполните ее.");
  else if (lists.categories.isEmpty()) empty = QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее.");
  if (empty.isEmpty()) return;
  report_.core().showMessageDlg(windowTitle(), empty, kMsgInfo);
  // The window stays open but nothing can be selected or printed.
  selectionPanel()->setEnabled(false);
  selectButton()->setEnabled(false);
  printButton()->setEnabled(false);
}

}  // namespace tvx
