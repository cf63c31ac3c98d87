#pragma once
// A field for a customer number on the main window. It lets only digits in (typed, pasted or
// dropped), asks its owner to search when Enter is pressed, pads the number when the user
// leaves it, and can pass F2, F3 and F4 on to its owner.
#include <QLineEdit>
#include <functional>

namespace tvx {

class NumberEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumberEdit(int tag, QWidget* parent = nullptr);

  // Selects the search action of the field (1..8).
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // <= 0 leaves the length unlimited.
  void setMaxIdLength(int length);

  // The hint is shown as the tooltip, CR LF line breaks as line breaks.
  void setHint(const QString& hint);

  void setFunctionKeysEnabled(bool on) { functionKeys_ = on; }
  bool functionKeysEnabled() const { return functionKeys_; }

  // Pads a typed number to its stored form; applied on leaving the field and before a
  // search, and only to a non-empty text.
  std::function<QString(const QString&)> normalizer;

  // Replaces the text with its normalised form (no-op when empty or without a normaliser).
  void normalize();

  // A number typed (or pasted) since the field's search last ran: the owner runs that search
  // before an action that works on the current record, as Enter would have.
  bool hasUnappliedNumber() const { return unapplied_ && !text().isEmpty(); }
  void markApplied() { unapplied_ = false; }

 signals:
  // Enter pressed with a number in the field; the text is already normalised.
  void searchRequested(int tag);
  // F2, F3 or F4 pressed while the function keys are on: n is 2, 3 or 4.
  void functionKey(int n);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int tag_;
  bool functionKeys_ = false;
  bool unapplied_ = false;
};

}  // namespace tvx
