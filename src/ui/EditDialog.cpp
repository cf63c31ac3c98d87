/*
 * Base of the program's record dialogs. The make helpers create labelled fields, makeButtons must
 * run before layOut and save because both use rsbSave, and layOut stacks the fields above the
 * Save/Cancel row. Checks of single fields run from eventFilter when a field loses focus, through
 * actions stored by onLeave. save accepts only after every date field parses and checkValues
 * agrees. Number fields rely on the NumberLookups callbacks, and each of them is skipped when
 * empty. Every refusal shows a message through the Seam and returns the focus to the field for
 * retyping.
 */
#include "ui/EditDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/DialogParts.h"
#include "ui/DateEdit.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

constexpr int kAmountScale = 2;
// The spin range is plus or minus this limit, and amountOf reads it back as hundredths.
constexpr double kAmountLimit = 999999999999.99;  // every such value is exact in the spin field

// The tables are built once, on first use, and shared by every dialog; C++ makes the static's
// initialisation run once only.
const CodeTables& codeTables() {
  static const CodeTables tables = [] {
    CodeTables t;
    t.build();
    return t;
  }();
  return tables;
}

}  // namespace

EditDialog::EditDialog(const char* objectName, int mode, const QString& caption, Seam& seam, QWidget* parent)
    : EditDialog(objectName, mode, caption, NumberLookups{}, seam, parent) {}

EditDialog::EditDialog(const char* objectName, int mode, const QString& caption,
                         const NumberLookups& lookups, Seam& seam, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_caption(caption), m_lookups(lookups), m_seam(seam) {
  setObjectName(QLatin1String(objectName));
  setWindowTitle(caption);
}

// A save button disabled by openWithMessage also stops F5, which only clicks it. Dates are checked
// before checkValues, since a wrong date would otherwise read as the last good one or as empty.
void EditDialog::save() {
  if (!rsbSave->isEnabled()) return;
  // a date typed wrong is never saved as empty or as the date it had before
  for (DateEdit* d : std::as_const(m_dates))
    if (d->isImpossible()) {
      refuse(impossibleDate(d), d);
      return;
    }
  if (checkValues()) accept();
}

QString EditDialog::impossibleDate(const DateEdit* field) {
  // displayText keeps the mask's blanks, so the message shows exactly what is in the field.
  return QStringLiteral("Введена несуществующая дата \"") + field->displayText() +
         QStringLiteral("\"!\rВведите дату в виде ДД.ММ.ГГГГ или оставьте поле пустым.");
}

// ---------------------------------------------------------------------------------------------
// Controls and layout

QLineEdit* EditDialog::makeText(const char* name, int maxLength) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QLatin1String(name));
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QLineEdit* EditDialog::makeNumber(const char* name, const QString& initial) {
  const int idLength = m_lookups.idLength;
  auto* e = new QLineEdit(this);
  e->setObjectName(QLatin1String(name));
  // With a positive idLength the limit is widened to fit a longer initial value: idLength 6 with a
  // 7-character number gives 7.
  installIdFilter(e, idLength > 0 ? std::max<int>(idLength, initial.size()) : 0);
  e->setText(initial);
  return e;
}

QComboBox* EditDialog::makeList(const char* name) {
  auto* c = new QComboBox(this);
  c->setObjectName(QLatin1String(name));
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(8);
  return c;
}

// The field joins m_dates for the check on save, and it is also checked on leave.
DateEdit* EditDialog::makeDate(const char* name, const QDate& date) {
  auto* d = new DateEdit(this);
  d->setObjectName(QLatin1String(name));
  d->setDate(date);
  m_dates.append(d);
  onLeave(d, [this, d] {
    if (d->isImpossible()) refuse(impossibleDate(d), d);
  });
  return d;
}

QSpinBox* EditDialog::makeKey(const char* name, int value) {
  auto* s = new QSpinBox(this);
  s->setObjectName(QLatin1String(name));
  s->setRange(0, std::numeric_limits<int>::max());
  s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  s->setValue(std::max(0, value));
  // In edit mode the key of an existing record cannot change; a negative value opens as 0.
  s->setReadOnly(isEdit());
  return s;
}

QDoubleSpinBox* EditDialog::makeAmount(const char* name) {
  auto* s = new QDoubleSpinBox(this);
  s->setObjectName(QLatin1String(name));
  s->setDecimals(kAmountScale);
  s->setRange(-kAmountLimit, kAmountLimit);
  s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  s->setValue(0.0);
  return s;
}

QPlainTextEdit* EditDialog::makeRemark(const char* name, RemarkEnter enter) {
  auto* m = new QPlainTextEdit(this);
  m->setObjectName(QLatin1String(name));
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m->setTabChangesFocus(true);
  // Tab always leaves the remark. Only with MovesOn does a plain Enter leave it too, through
  // eventFilter; otherwise Enter starts a new line.
  if (enter == RemarkEnter::MovesOn) {
    m_enterLeaves.insert(m);
    m->installEventFilter(this);
  }
  return m;
}

void EditDialog::makeButtons() {
  rsbSave = makeDialogButton(this, "rsbSave", QStringLiteral("Сохранить"));
  rsbSave->setToolTip(QStringLiteral("Сохранить сделанные изменения (F5)"));
  rsbCancel = makeDialogButton(this, "rsbCancel", QStringLiteral("Отмена"));
  rsbCancel->setToolTip(QStringLiteral("Не сохранять сделанные изменения"));
  connect(rsbSave, &QPushButton::clicked, this, &EditDialog::save);
  connect(rsbCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // The shortcut clicks the button, so it obeys the same enabled state and runs the same save.
  connect(f5, &QShortcut::activated, rsbSave, &QPushButton::click);
}

void EditDialog::addField(QGridLayout* grid, int row, int column, const QString& text, QWidget* w, int span,
                           const QString& hint) {
  auto* label = new QLabel(text, this);
  label->setBuddy(w);  // a label keeps to one line: the dialog grows to fit it
  if (!hint.isEmpty()) {
    label->setToolTip(hint);
    // The field takes the hint only when it has no tooltip of its own.
    if (w->toolTip().isEmpty()) w->setToolTip(hint);
  }
  grid->addWidget(label, row, column);
  grid->addWidget(w, row, column + 1, 1, span);
}

void EditDialog::layOut(QLayout* fields, Spare spare, int width, int height) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(rsbSave);
  buttons->addWidget(rsbCancel);
  auto* root = new QVBoxLayout(this);
  if (spare == Spare::ToFields) {
    // ToFields gives the fields all spare height; otherwise a stretch below the fields takes it
    // and the buttons stay at the bottom.
    root->addLayout(fields, 1);
  } else {
    root->addLayout(fields);
    root->addStretch(1);
  }
  root->addLayout(buttons);
  // the given size is the smallest: the dialog grows when its labels and fields need more in the
  // font in use
  const QSize need = root->minimumSize();
  resize(std::max(width, need.width()), std::max(height, need.height()));
}

// ---------------------------------------------------------------------------------------------
// Remarks and amounts

void EditDialog::limitLength(QPlainTextEdit* remark, int maxLength) {
  // Text beyond maxLength is cut and the cursor is clamped: with a limit of 10, a paste leaving 14
  // characters with the cursor at 14 gives 10 characters, cursor at 10. The second textChanged
  // from setPlainText returns at once.
  connect(remark, &QPlainTextEdit::textChanged, remark, [remark, maxLength] {
    const QString text = remark->toPlainText();
    if (text.size() <= maxLength) return;
    const int pos = std::min<int>(remark->textCursor().position(), maxLength);
    remark->setPlainText(text.left(maxLength));
    QTextCursor c = remark->textCursor();
    c.setPosition(pos);
    remark->setTextCursor(c);
  });
}

void EditDialog::setAmount(QDoubleSpinBox* field, const Decimal& amount) {
  // 1.125 becomes 1.13
  field->setValue(amount.rescaled(kAmountScale, Rounding::HalfUp).toDouble());
}

Decimal EditDialog::amountOf(const QDoubleSpinBox* field) {
  // llround removes the binary error of the double: 0.29 * 100 is just under 29, but it still
  // gives 29 units.
  return Decimal::fromUnits(static_cast<int64_t>(std::llround(field->value() * 100.0)), kAmountScale);
}

// ---------------------------------------------------------------------------------------------
// Number fields and leaving a field

QString EditDialog::customerName(const QString& number) const {
  return m_lookups.custName ? m_lookups.custName(number) : QString();
}

void EditDialog::normalizeField(QLineEdit* field) {
  // an empty field stays empty: the padded empty number is the marker of "no store", which the
  // user never typed
  if (!m_lookups.normalizeId || field->text().isEmpty()) return;
  const QString n = m_lookups.normalizeId(field->text());
  if (n != field->text()) field->setText(n);
}

// Unlike normalizeField, an empty text is passed to normalizeId as well.
QString EditDialog::storedNumber(const QLineEdit* field) const {
  return m_lookups.normalizeId ? m_lookups.normalizeId(field->text()) : field->text();
}

QString EditDialog::shownNumber(const QString& stored) const {
  // The no-store marker is shown as an empty field; an empty marker matches nothing.
  return !m_lookups.noStoreMarker.isEmpty() && stored == m_lookups.noStoreMarker ? QString() : stored;
}

void EditDialog::onLeave(QWidget* field, std::function<void()> action) {
  m_leaveActions.insert(field, std::move(action));
  field->installEventFilter(this);
}

void EditDialog::showNameOnLeave(QLineEdit* number, QLineEdit* name, NameOf which) {
  // Read-only numbers are skipped. A distributor's name is filled only when that distributor
  // exists; otherwise the name field keeps its text.
  onLeave(number, [this, number, name, which] {
    if (number->isReadOnly()) return;
    normalizeField(number);
    const QString n = number->text();
    if (which == NameOf::Distributor && !(m_lookups.distrExists && m_lookups.distrExists(n))) return;
    name->setText(customerName(n));
  });
}

bool EditDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && m_enterLeaves.contains(watched)) {
    // Enter leaves the remark too, as in every other field.
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a plain Enter leaves; Shift+Enter or Ctrl+Enter reaches the editor.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
      focusNextChild();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    // Leaving the field, not switching to another window.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Losing the focus to another window or a popup does not count as leaving the field.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      const auto action = m_leaveActions.constFind(watched);
      if (action != m_leaveActions.constEnd()) action.value()();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Messages

void EditDialog::refuse(const QString& text, QWidget* focus) {
  m_seam.showMessage(m_caption, text, kMsgInfo);
  focusForRetyping(focus);
}

bool EditDialog::listChosen(QComboBox* c, const QString& refusal) {
  if (c->currentIndex() >= 0) return true;
  refuse(refusal, c);
  return false;
}

int EditDialog::askQuestion(const QString& text) { return m_seam.showMessage(m_caption, text, kMsgQuestion); }

bool EditDialog::confirmed(const QString& text, QWidget* focus) {
  // Any answer but Yes returns the focus to the field.
  if (m_seam.showMessage(m_caption, text, kMsgQuestion) == mrYes) return true;
  focusForRetyping(focus);
  return false;
}

bool EditDialog::newNumberAccepted(const QString& typed, QLineEdit* field) {
  const QString id = field->text();
  // An empty typed number and the no-store marker are both refused as unfilled.
  if (typed.isEmpty() || id == m_lookups.noStoreMarker) {
    refuse(QStringLiteral("Номер не заполнен!"), field);
    return false;
  }
  if (m_lookups.custExists && m_lookups.custExists(id)) {
    refuse(QStringLiteral("Номер ") + quoted(id) + QStringLiteral(" занят! Введите другой номер."), field);
    return false;
  }
  return true;
}

bool EditDialog::storeAccepted(QLineEdit* field) {
  // A known store passes without a question; otherwise the user must confirm the unknown number.
  return (m_lookups.storeExists && m_lookups.storeExists(storedNumber(field))) ||
         confirmed(QStringLiteral("Склад с номером ") + quoted(field->text()) + QStringLiteral(" отсутствует.") +
                       QLatin1Char('\r') + QStringLiteral("Внести не смотря на это?"),
                   field);
}

bool EditDialog::keyAccepted(QSpinBox* field, const QString& zeroMessage, const std::function<bool(int)>& exists,
                              const QString& taken, const QString& another) {
  // Commits the text still being typed before the value is read.
  field->interpretText();
  const int key = field->value();
  if (key == 0) {
    refuse(zeroMessage, field);
    return false;
  }
  // Taken keys are refused only for new records, because an edited record keeps its own key.
  if (isNew() && exists && exists(key)) {
    refuse(taken + QLatin1Char(' ') + QString::number(key) + QStringLiteral(" занят!") + QLatin1Char('\r') + another,
           field);
    return false;
  }
  return true;
}

void EditDialog::openWithMessage(const QString& text) {
  // Save stays disabled; the queued messages appear once the dialog is first shown.
  m_openingMessages << text;
  rsbSave->setEnabled(false);
}

void EditDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only on the first show, so the opening messages appear once.
  if (m_shown) return;
  m_shown = true;
  // fields that only show something (a name, a stored number) are no stops for Tab or Enter
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (e->isReadOnly() && e->focusPolicy() != Qt::NoFocus) e->setFocusPolicy(Qt::ClickFocus);
  for (const QString& text : std::as_const(m_openingMessages)) m_seam.showMessage(m_caption, text, kMsgInfo);
}

// ---------------------------------------------------------------------------------------------
// Lists and texts

QString EditDialog::quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

void EditDialog::selectCode(QComboBox* c, int code, int offset) {
  // The list starts at the offset: with offset 1, code 3 selects item 2. A code out of range
  // leaves nothing selected.
  const int i = code - offset;
  c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

int EditDialog::chosenCode(const QComboBox* c, int opened, int offset) {
  // With nothing selected, the code the dialog opened with is kept.
  return c->currentIndex() >= 0 ? c->currentIndex() + offset : opened;
}

void EditDialog::fillCodes(QComboBox* c, CodeList list, int code) {
  c->addItems(codeTables().list(list));
  selectCode(c, code, CodeTables::offset(list));
}

int EditDialog::chosenCode(const QComboBox* c, CodeList list, int opened) {
  return chosenCode(c, opened, CodeTables::offset(list));
}

QVector<QPair<int, QString>> EditDialog::byId(QVector<QPair<int, QString>> rows) {
  // The sort is stable, so rows with equal ids keep their order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

void EditDialog::fillById(QComboBox* c, const QVector<QPair<int, QString>>& rows, int id) {
  for (const auto& [rowId, name] : rows) c->addItem(name, rowId);
  int index = -1;
  // The first item with the id is selected; an id not found selects nothing.
  for (int i = 0; i < c->count() && index < 0; ++i)
    if (c->itemData(i).toInt() == id) index = i;
  c->setCurrentIndex(index);
}

int EditDialog::chosenId(const QComboBox* c, int opened) {
  // With nothing selected, the id the dialog opened with is kept.
  return c->currentIndex() >= 0 ? c->currentData().toInt() : opened;
}

}  // namespace tvx
