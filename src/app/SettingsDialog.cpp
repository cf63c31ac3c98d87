/*
 * Builds the settings form from a copy of DbSettingsValues, keeps the store number padded to the
 * configured length, and on Save checks the number, the deduction and the lead character before
 * accepting. values() then reads the controls back. Decimals are shown by QDoubleSpinBox at 4
 * places and come back as Decimal units through decimalOf. The number is normalised at
 * construction, when focus leaves its field, and again at Save. In mode 1 each normalisation also
 * refreshes the read-only store name through the custName look-up.
 */
#include "app/SettingsDialog.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/DialogParts.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

const QString kCaption = QStringLiteral("Изменение дополнительных настроек программы");
const QString kMarkupHint = QStringLiteral("Величина коррекции цены");
constexpr int kScale = 4;             // settings decimals are kept with 4 decimals
constexpr int kMaxIdLength = 10;      // the longest customer number
constexpr int kMaxNameLength = 150;

QDoubleSpinBox* makeDecimal(QWidget* parent, const char* name, const QString& hint, double min, double max,
                            double step, const Decimal& value) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setToolTip(hint);
  // Decimals are set before the range and value because QDoubleSpinBox rounds both to its decimal
  // count. setValue also clamps to the range, so a stored markup outside 1..1000 is shown at the
  // nearer limit.
  s->setDecimals(kScale);
  s->setRange(min, max);
  s->setSingleStep(step);
  s->setValue(value.toDouble());
  return s;
}

// The spin field holds a double already rounded to 4 decimals; rounding it to whole units
// gives back exactly the decimal shown (1.05 -> 10500, not 10499).
Decimal decimalOf(const QDoubleSpinBox* s) {
  double scaled = s->value();
  for (int i = 0; i < kScale; ++i) scaled *= 10.0;
  // The units are at scale 4, so a field showing 0.5 gives 5000 units.
  return Decimal::fromUnits(static_cast<qint64>(std::llround(scaled)), kScale);
}

}  // namespace

SettingsDialog::SettingsDialog(int mode, const DbSettingsValues& v, const SettingsLookups& lookups, Seam& seam,
                                   QWidget* parent)
    : QDialog(parent), m_mode(mode), m_lookups(lookups), m_seam(seam) {
  setObjectName(QStringLiteral("EditSettingsFRM"));
  setWindowTitle(kCaption);

  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  installIdFilter(edtID, kMaxIdLength);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setReadOnly(true);
  edtName->setMaxLength(kMaxNameLength);

  jseMarkupSale = makeDecimal(this, "jseMarkupSale", kMarkupHint, 1.0, 1000.0, 0.1, v.markupSale);
  jseMarkupRetail = makeDecimal(this, "jseMarkupRetail", kMarkupHint, 1.0, 1000.0, 0.1, v.markupRetail);
  jseMarkupRegion = makeDecimal(this, "jseMarkupRegion", kMarkupHint, 1.0, 1000.0, 0.1, v.markupRegion);
  // A stored deduction outside 0..1 is shown as it is, not silently clamped, so that the check
  // on Save asks for a correction.
  const double deduct = v.deductInterest.toDouble();
  // The range is widened to take the stored value. A deduction of 1.5 gives the range 0..1.5, so
  // setValue keeps 1.5 instead of clamping it to 1.
  jseDeductInterest = makeDecimal(this, "jseDeductInterest", QStringLiteral("Удерживать из выплат (коэффициент)"),
                                  std::min(0.0, deduct), std::max(1.0, deduct), 0.01, v.deductInterest);

  jseIDLength = new QSpinBox(this);
  jseIDLength->setObjectName(QStringLiteral("jseIDLength"));
  jseIDLength->setToolTip(QStringLiteral("Максимальная длинна номера в символах"));
  // The upper end is kMaxIdLength, the same limit given to the number field; setValue clamps a
  // stored length into 1..10.
  jseIDLength->setRange(1, kMaxIdLength);
  jseIDLength->setValue(v.idLength);

  edtIDLeadChar = new QLineEdit(this);
  edtIDLeadChar->setObjectName(QStringLiteral("edtIDLeadChar"));
  edtIDLeadChar->setToolTip(QStringLiteral("Лидирующий символ (в номере)"));
  // Uses the same filter as the number field, with a length of one character.
  installIdFilter(edtIDLeadChar, 1);
  // Code 0 stands for "no lead character": the field stays empty and Save asks for one.
  edtIDLeadChar->setText(v.idLeadChar.isNull() ? QString() : QString(v.idLeadChar));

  jsbSave = makeDialogButton(this, "jsbSave", QStringLiteral("Сохранить"));
  jsbCancel = makeDialogButton(this, "jsbCancel", QStringLiteral("Отмена"));

  auto* grid = new QGridLayout;
  const auto addField = [&](int row, int column, const QString& caption, QWidget* w, int span = 1) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(w);
    grid->addWidget(label, row, column);
    grid->addWidget(w, row, column + 1, 1, span);
  };
  addField(0, 0, QStringLiteral("Номер:"), edtID);
  addField(0, 2, QStringLiteral("Название склада:"), edtName, 3);
  // On the first run the office has no stores yet: say whose number this is.
  const int below = m_mode == 0 ? 1 : 0;
  if (m_mode == 0) {
    auto* hint = new QLabel(QStringLiteral("Номер собственного склада офиса.\nВнесите потом склад с этим номером на "
                                           "странице \"Покупатели\"."),
                            this);
    hint->setObjectName(QStringLiteral("lblIDHint"));
    grid->addWidget(hint, 1, 0, 1, 6);
  }
  addField(1 + below, 0, QStringLiteral("Продажа:"), jseMarkupSale);
  addField(1 + below, 2, QStringLiteral("Клиентская:"), jseMarkupRetail);
  addField(1 + below, 4, QStringLiteral("Для регионов:"), jseMarkupRegion);
  addField(2 + below, 0, QStringLiteral("Удерживать:"), jseDeductInterest);
  addField(2 + below, 2, QStringLiteral("Длина:"), jseIDLength);
  addField(2 + below, 4, QStringLiteral("Символ:"), edtIDLeadChar);
  // Only the field columns 1, 3 and 5 stretch; the label columns keep their natural width.
  for (int c = 1; c < 6; c += 2) grid->setColumnStretch(c, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(jsbSave);
  buttons->addWidget(jsbCancel);

  auto* root = new QVBoxLayout(this);
  root->addLayout(grid);
  root->addStretch(1);
  root->addLayout(buttons);
  // the first run's hint takes two more lines: the window grows to show them whole
  resize(632, std::max(152, sizeHint().height()));

  connect(jsbSave, &QPushButton::clicked, this, &SettingsDialog::save);
  connect(jsbCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The number is filled in last because normalizeNumber reads the length and lead-character
  // controls, which must exist by then. The focus filter is installed after this first padding.
  edtID->setText(v.mainStoreId);
  normalizeNumber();
  edtID->installEventFilter(this);
  installEnterMovesFocus(this);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the number field pads it and, in mode 1, refreshes the store name. The event still
  // goes on to the base filter, so it is not consumed.
  if (watched == edtID && event->type() == QEvent::FocusOut) normalizeNumber();
  return QDialog::eventFilter(watched, event);
}

void SettingsDialog::normalizeNumber() {
  QString number = edtID->text();
  const QString lead = edtIDLeadChar->text();
  const int length = jseIDLength->value();
  // Pads on the left with the lead text until the length is reached: number "45", lead "0" and
  // length 5 give "00045". Numbers already that long are left as they are, and nothing happens
  // while the number or the lead is empty.
  if (length > 0 && !lead.isEmpty() && !number.isEmpty()) {
    while (number.size() < length) number.prepend(lead);
    // Writing only on a change leaves the field untouched when nothing was padded.
    if (number != edtID->text()) edtID->setText(number);
  }
  // In mode 0 the name stays empty. In mode 1 it is refreshed even when the number was not padded.
  if (m_mode == 1 && m_lookups.custName) edtName->setText(m_lookups.custName(number));
}

DbSettingsValues SettingsDialog::values() const {
  DbSettingsValues v;
  v.mainStoreId = edtID->text();
  v.markupSale = decimalOf(jseMarkupSale);
  v.markupRetail = decimalOf(jseMarkupRetail);
  v.markupRegion = decimalOf(jseMarkupRegion);
  v.deductInterest = decimalOf(jseDeductInterest);
  v.idLength = jseIDLength->value();
  const QString lead = edtIDLeadChar->text();
  // An empty field gives a null QChar, which save refuses.
  v.idLeadChar = lead.isEmpty() ? QChar() : lead.at(0);
  return v;
}

void SettingsDialog::refuse(const QString& text, QWidget* focus) {
  // Shows an information message under the dialog's caption, then hands focus back to the field
  // that needs correcting.
  m_seam.showMessage(kCaption, text, kMsgInfo);
  focusForRetyping(focus);
}

void SettingsDialog::save() {
  // Padding first means the checks and the accepted values see the number exactly as it will be
  // stored.
  normalizeNumber();
  const DbSettingsValues v = values();
  if (v.mainStoreId.isEmpty()) {
    refuse(QStringLiteral("Номер склада не заполнен!"), edtID);
    return;
  }
  // Without the look-up the number cannot be confirmed, so it is not accepted.
  if (m_mode == 1 && !(m_lookups.custExists && m_lookups.custExists(v.mainStoreId))) {
    refuse(QStringLiteral("Склад с номером ") + QLatin1Char('"') + v.mainStoreId + QLatin1Char('"') +
               QStringLiteral(" не найден!") + QStringLiteral(" Введите другой номер."),
           edtID);
    return;
  }
  // The bounds are 0 and 1 at scale 4 (10000 units = 1.0000), both inclusive.
  if (v.deductInterest < Decimal::fromUnits(0, kScale) || v.deductInterest > Decimal::fromUnits(10000, kScale)) {
    refuse(QStringLiteral("Значение поля \"Удерживать\" должно быть в диапозоне от 0 до 1 (включительно)!"),
           jseDeductInterest);
    return;
  }
  if (v.idLeadChar.isNull()) {
    refuse(QStringLiteral("Лидирующий символ не указан!"), edtIDLeadChar);
    return;
  }
  // Reached only after every check has passed; the caller then reads values().
  accept();
}

}  // namespace tvx
