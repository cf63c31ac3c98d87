#pragma once
// Input helpers shared by the number fields and the dialogs:
//  - IdValidator lets only the digits 0-9 into a field, whether typed, pasted or dropped;
//  - installIdFilter puts it on a line edit together with the field's maximum length;
//  - installEnterMovesFocus makes Enter in an edit move to the next control; isPlainEnter tells
//    that key.
#include <QValidator>

class QEvent;
class QLineEdit;
class QWidget;

namespace tvx {

class IdValidator : public QValidator {
  Q_OBJECT
 public:
  // maxLength <= 0 means no length limit.
  explicit IdValidator(int maxLength = 0, QObject* parent = nullptr);

  int maxLength() const { return m_maxLength; }

  // Acceptable for an empty text or a run of ASCII digits within the limit; any other text
  // is Invalid, so a paste that contains anything but digits is refused as a whole.
  State validate(QString& input, int& pos) const override;

 private:
  int m_maxLength;
};

// True when the text consists of the ASCII digits 0-9 only (an empty text included).
bool isDigitsOnly(const QString& text);

// Puts the digits-only validator on the field and limits its length; maxLength <= 0 leaves
// the length unlimited (it never blocks input altogether).
void installIdFilter(QLineEdit* edit, int maxLength);

// A key press of Enter (Return or the keypad's Enter) with no modifier but the keypad's.
bool isPlainEnter(const QEvent* event);

// Enter (either Return or the keypad Enter) in any line edit, spin field or drop-down of the
// dialog moves the focus to the next control, as Tab does. Call it once all controls exist.
void installEnterMovesFocus(QWidget* dialog);

}  // namespace tvx
