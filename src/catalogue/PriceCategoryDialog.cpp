/*
 * Builds the price-category editor on EditDialog: a number spin box, a name line, and currency and
 * type lists in a two-row grid. The currency list is filled from the lookups' currencies and the
 * type list from the PCTypes code list, each preset from the values the dialog opened with.
 * values() reads the controls back, handing the opened currency and type to chosenId and
 * chosenCode. checkValues runs on Save and stops at the first failure: the number, then the
 * currency, then the type.
 */
#include "catalogue/PriceCategoryDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "util/IdValidator.h"

namespace tvx {

PriceCategoryDialog::PriceCategoryDialog(int mode, const QString& caption, const PriceCategoryValues& v,
                                               const PriceCategoryLookups& lookups, Seam& seam, QWidget* parent)
    : EditDialog("EditPricesCategoryFRM", mode, caption, seam, parent), m_opened(v), m_categories(lookups) {
  rseID = makeKey("rseID", v.id);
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
  // The name column stretches twice as much as the field column beside the number.
  grid->setColumnStretch(3, 2);
  layOut(grid, Spare::BelowFields, 632, 152);

  // Currencies by CUR_ID, each position remembering its CUR_ID.
  const auto currencies = byId(lookups.currencies ? lookups.currencies() : QVector<QPair<int, QString>>());
  fillById(cbxCurrency, currencies, v.currency);
  if (currencies.isEmpty()) openWithMessage(QStringLiteral("Таблица \"Валюты\" пуста. Сначала заполните ее."));

  fillCodes(cbxType, CodeList::PCTypes, v.type);

  installEnterMovesFocus(this);
}

PriceCategoryValues PriceCategoryDialog::values() const {
  PriceCategoryValues v;
  v.id = rseID->value();
  v.name = edtName->text();
  v.currency = chosenId(cbxCurrency, m_opened.currency);
  v.type = chosenCode(cbxType, CodeList::PCTypes, m_opened.type);
  return v;
}

bool PriceCategoryDialog::checkValues() {
  // The number must not be 0. The lookups' priceCategoryExists is handed to keyAccepted together
  // with the messages for a number that is taken.
  if (!keyAccepted(rseID, QStringLiteral("Номер категории цен не может быть равен 0!"), m_categories.priceCategoryExists,
                   QStringLiteral("Номер"), QStringLiteral("Введите другой номер.")))
    return false;
  if (!listChosen(cbxCurrency, QStringLiteral("Не выбрана валюта!"))) return false;
  if (!listChosen(cbxType, QStringLiteral("Не выбран тип категории цен!"))) return false;
  return true;
}

}  // namespace tvx
