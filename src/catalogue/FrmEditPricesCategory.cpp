/*
 * Builds the price category dialog: a number, a name, a currency from the currencies lookup and a
 * status from the PCTypes code list. The constructor fills the controls from the values it was
 * opened with and keeps a copy of them in m_opened. values() reads the controls back, with the
 * currency as its id and the status as its code, and falls back to the opened currency and status
 * through chosenId and chosenCode. checkValues() refuses, in order, a zero number, a number
 * already taken by another category when the dialog creates one, and an unchosen currency or
 * status.
 */
#include "catalogue/FrmEditPricesCategory.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "data/CodeTables.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {
constexpr int kNameLength = 150;
}

TEditPricesCategoryFRM::TEditPricesCategoryFRM(int mode, const QString& caption, const PriceCategoryValues& v,
                                               const ParticipantLookups& lookups, Seam& seam, QWidget* parent)
    : TEditDialog("EditPricesCategoryFRM", mode, caption, lookups, seam, parent), m_opened(v) {
  rseID = new QSpinBox(this);
  rseID->setObjectName(QStringLiteral("rseID"));
  // The spin box cannot go below 0, so a non-positive number can only show up as 0.
  rseID->setRange(0, std::numeric_limits<int>::max());
  rseID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A negative opened id is clamped to 0, for example -1 shows as 0, which checkValues then
  // refuses.
  rseID->setValue(std::max(0, v.id));
  // In edit mode the number is the existing key, so it can be read but not changed.
  rseID->setReadOnly(isEdit());
  edtName = makeText("edtName", kNameLength);
  edtName->setText(v.name);
  cbxCurrency = new QComboBox(this);
  cbxCurrency->setObjectName(QStringLiteral("cbxCurrency"));
  cbxType = new QComboBox(this);
  cbxType->setObjectName(QStringLiteral("cbxType"));
  makeButtons();

  auto* grid = new QGridLayout;
  addField(grid, 0, 0, QStringLiteral("Номер:"), rseID);
  addField(grid, 0, 2, QStringLiteral("Название:"), edtName);
  addField(grid, 1, 0, QStringLiteral("Валюта:"), cbxCurrency);
  addField(grid, 1, 2, QStringLiteral("Статус:"), cbxType);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 2);
  layOut(grid, Spare::BelowFields, 632, 152);

  // Currencies by CUR_ID, each position remembering its CUR_ID.
  const auto currencies = byId(lookups.currencies ? lookups.currencies() : QVector<QPair<int, QString>>());
  fillById(cbxCurrency, currencies, v.currency);
  // The combo box stays empty when the table is, so its current index is -1 and checkValues
  // refuses the save with "Не выбрана валюта!".
  if (currencies.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Валюты\" пуста. Сначала заполните ее."));

  CodeTables codes;
  codes.build();
  cbxType->addItems(codes.list(CodeList::PCTypes));
  selectCode(cbxType, v.type, 0);

  installEnterMovesFocus(this);
}

PriceCategoryValues TEditPricesCategoryFRM::values() const {
  PriceCategoryValues v;
  v.id = rseID->value();
  v.name = edtName->text();
  v.currency = chosenId(cbxCurrency, m_opened.currency);
  v.type = chosenCode(cbxType, m_opened.type);
  return v;
}

bool TEditPricesCategoryFRM::checkValues() {
  rseID->interpretText();  // a number still being typed counts
  const int id = rseID->value();
  // Zero is refused for both new and edited categories. A new category opened with id 0 or below
  // starts here.
  if (id == 0) {
    refuse(QStringLiteral("Номер категории цен не может быть равен 0!"), rseID);
    return false;
  }
  // The taken-number check runs only for a new category and is skipped when no priceCategoryExists
  // lookup was given.
  if (isNew() && lookups().priceCategoryExists && lookups().priceCategoryExists(id)) {
    refuse(QStringLiteral("Номер ") + QString::number(id) + QStringLiteral(" занят!") + QLatin1Char('\r') +
               QStringLiteral("Введите другой номер."),
           rseID);
    return false;
  }
  if (cbxCurrency->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбрана валюта!"), cbxCurrency);
    return false;
  }
  if (cbxType->currentIndex() < 0) {
    refuse(QStringLiteral("Не выбран тип категории цен!"), cbxType);
    return false;
  }
  return true;
}

}  // namespace tvx
