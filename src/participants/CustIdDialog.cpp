#include "participants/CustIdDialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "util/IdValidator.h"

namespace tvx {

CustIdDialog::CustIdDialog(const QString& caption, const CustIdValues& v, const NumberLookups& lookups, Seam& seam,
                           QWidget* parent)
    : EditDialog("EditCustID_ISFRM", 1, caption, lookups, seam, parent), m_opened(v) {
  edtID = makeNumber("edtID", v.id);
  edtIS = makeNumber("edtIS", shownNumber(v.is));
  edtSponsorName = makeText("edtSponsorName", kNameLength);
  edtSponsorName->setReadOnly(true);
  edtName = makeText("edtName", kNameLength);
  edtName->setReadOnly(true);
  makeButtons();

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(4);
  addField(grid, 0, 0, QStringLiteral("Номер:"), edtID, 1, QStringLiteral("Номер дистрибьютора"));
  addField(grid, 0, 2, QStringLiteral("Спонсор:"), edtIS, 1, QStringLiteral("Номер спонсора"));
  addField(grid, 1, 0, QStringLiteral("Фамилия Имя Отчество спонсора / Название склада:"), edtSponsorName, 3);
  addField(grid, 2, 0, QStringLiteral("Фамилия Имя Отчество / Название склада:"), edtName, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  layOut(grid, Spare::BelowFields, 632, 152);

  // the stored second number is looked up as it is, an empty one included
  edtSponsorName->setText(customerName(v.is));
  edtName->setText(v.name);

  onLeave(edtID, [this] { normalizeField(edtID); });
  onLeave(edtIS, [this] {
    normalizeField(edtIS);
    const QString n = edtIS->text();
    if (this->lookups().custExists && this->lookups().custExists(n)) edtSponsorName->setText(customerName(n));
  });
  installEnterMovesFocus(this);
}

QString CustIdDialog::secondNumber() const {
  // a second number left as it was shown keeps its stored form, an empty one included; a field
  // emptied by the user becomes the padded empty number
  if (edtIS->text() == shownNumber(m_opened.is)) return m_opened.is;
  return storedNumber(edtIS);
}

CustIdValues CustIdDialog::values() const {
  CustIdValues v = m_opened;
  v.id = edtID->text();
  v.is = secondNumber();
  return v;
}

bool CustIdDialog::checkValues() {
  const QString typedId = edtID->text();
  normalizeField(edtID);
  normalizeField(edtIS);
  const QString id = edtID->text();
  const QString is = secondNumber();
  const NumberLookups& l = lookups();

  // a new number must be one: neither empty nor the marker of no store
  if (typedId.isEmpty() || (id != m_opened.id && id == l.noStoreMarker)) {
    refuse(QStringLiteral("Номер не заполнен!"), edtID);
    return false;
  }
  // an empty second number kept as stored names nobody and asks nothing
  if (!is.isEmpty() && !(l.custExists && l.custExists(is)) &&
      !confirmed(QStringLiteral("Спонсор отсутствует.") + QLatin1Char('\r') + QStringLiteral("Покупатель с номером ") +
                     quoted(is) + QStringLiteral(" не найден.") + QLatin1Char('\r') +
                     QStringLiteral("Внести не смотря на это?"),
                 edtIS))
    return false;
  const QString cannotUndo = QStringLiteral("Откат изменений невозможен!");
  if (id != m_opened.id &&
      !confirmed(QStringLiteral("Внимание! Вы действительно хотите изменить номер покупателя?") + QLatin1Char('\r') +
                     cannotUndo,
                 edtID))
    return false;
  if (is != m_opened.is &&
      !confirmed(QStringLiteral("Внимание! Вы действительно хотите изменить номер спонсора/доверенности?") +
                     QLatin1Char('\r') + cannotUndo,
                 edtIS))
    return false;
  return true;
}

}  // namespace tvx
