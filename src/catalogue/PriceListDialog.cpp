/*
 * Builds the price-list window: a radio group for the four list kinds, two category combos and
 * three buttons, all in one vertical layout. Print and Export both go through run(). It reads
 * choice(), lets PriceLists::checkCategories name a combo to focus (1 for distributors, 2 for
 * clients), and otherwise calls the chosen PriceLists member with the choice. The categories are
 * given once at construction. If there are none, the first show disables Print and Export and
 * shows a message.
 */
#include "catalogue/PriceListDialog.h"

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

namespace {

// Each item's data is the category id. No preset, or an id not in the list, leaves the box
// unselected (-1).
QComboBox* categoryBox(QWidget* parent, const char* name, const QVector<QPair<int, QString>>& categories,
                       std::optional<int> preset) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  for (const auto& pc : categories) box->addItem(pc.second, pc.first);
  box->setCurrentIndex(preset ? box->findData(*preset) : -1);
  return box;
}

// An unselected box gives nullopt; otherwise the result is the category id stored as the item's
// data.
std::optional<int> chosen(const QComboBox* box) {
  if (box->currentIndex() < 0) return std::nullopt;
  return box->currentData().toInt();
}

}  // namespace

PriceListDialog::PriceListDialog(PriceLists& lists, const PriceListChoice& preset,
                                 const QVector<QPair<int, QString>>& categories, QWidget* parent)
    : QDialog(parent), lists_(lists), empty_(categories.isEmpty()) {
  setObjectName(QStringLiteral("PriceListFRM"));
  setWindowTitle(PriceLists::caption());

  auto* group = new QGroupBox(QStringLiteral(" Прайс-лист "), this);
  group->setObjectName(QStringLiteral("rgrpPriceList"));
  auto* grid = new QGridLayout(group);
  kind_ = new QButtonGroup(group);
  const QStringList kinds = {QStringLiteral("1)  Прайс-лист для дистрибьюторов"),
                             QStringLiteral("2)  Прайс-лист для клиентов"), QStringLiteral("3)  Прайс-лист для склада"),
                             QStringLiteral("4)  Прайс-лист на литературу (дистр. цена)")};
  for (int i = 0; i < kinds.size(); ++i) {
    auto* b = new QRadioButton(kinds[i], group);
    kind_->addButton(b, i);
    // For kinds 0 to 3, row i % 2 and column i / 2 put lists 1 and 2 in the first column and lists
    // 3 and 4 in the second.
    grid->addWidget(b, i % 2, i / 2);  // two columns, filled down first
  }
  // The button ids are the kind numbers 0 to 3, which checkedId() later returns. A preset kind
  // outside that range checks the first list.
  kind_->button(preset.kind >= 0 && preset.kind < 4 ? preset.kind : 0)->setChecked(true);

  distr_ = categoryBox(this, "cbxDistrPC", categories, preset.distrCategory);
  client_ = categoryBox(this, "cbxClientPC", categories, preset.clientCategory);
  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("Категория цены для дистрибьюторов:"), this), 0, 0);
  form->addWidget(distr_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("Категория цены для клиентов:"), this), 1, 0);
  form->addWidget(client_, 1, 1);
  form->setColumnStretch(1, 1);

  auto button = [this](const QString& text, const char* name, const QString& hint) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
  };
  print_ = button(QStringLiteral("Печать"), "btnPrint", QStringLiteral("Печатать прайс-лист"));
  export_ = button(QStringLiteral("Экспорт"), "btnExport", QStringLiteral("Экспортировать прайс-лист в MS Excel"));
  close_ = button(QStringLiteral("Закрыть"), "btnClose", QStringLiteral("Закрыть окно"));
  // Both buttons pass a member-function pointer, so the same checks run before printing and before
  // exporting.
  connect(print_, &QPushButton::clicked, this, [this] { run(&PriceLists::print); });
  connect(export_, &QPushButton::clicked, this, [this] { run(&PriceLists::exportToExcel); });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(export_);
  buttons->addWidget(close_);

  auto* column = new QVBoxLayout(this);
  column->addWidget(group);
  column->addLayout(form);
  column->addStretch(1);
  column->addLayout(buttons);
  resize(672, 184);
}

PriceListChoice PriceListDialog::choice() const {
  PriceListChoice c;
  c.kind = kind_->checkedId();
  c.distrCategory = chosen(distr_);
  c.clientCategory = chosen(client_);
  return c;
}

void PriceListDialog::run(bool (PriceLists::*action)(const PriceListChoice&)) {
  const PriceListChoice c = choice();
  // Only results 1 and 2 stop the action. Any other result runs it, and the action's bool result
  // is not used.
  switch (lists_.checkCategories(c)) {
    case 1:
      distr_->setFocus();
      return;
    case 2:
      client_->setFocus();
      return;
    default:
      (lists_.*action)(c);
  }
}

// shown_ limits the empty-table handling to the first show. It runs after the base showEvent, so
// the message comes up over a visible window.
void PriceListDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (empty_) {
    print_->setEnabled(false);
    export_->setEnabled(false);
    lists_.core().showMessageDlg(PriceLists::caption(),
                                 QStringLiteral("Таблица \"Категории цен\" пуста. Сначала заполните ее."), kMsgInfo);
  }
}

}  // namespace tvx
