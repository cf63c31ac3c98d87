#pragma once
// A date field typed as dd.mm.yyyy (four-digit year) that may also be left empty: an empty
// field reads as a null date. A text that is not a whole, real date (32.13.1980, 12.03.____)
// stays as typed, so that the user can put it right: the dialog refuses it when the field is
// left or saved.
#include <QDate>
#include <QLineEdit>

namespace tvx {

class DateEdit : public QLineEdit {
 public:
  explicit DateEdit(QWidget* parent = nullptr);

  // Null when the field is empty; the last date it held while the text is no real date.
  QDate date() const;
  void setDate(const QDate& date);
  // Something is typed, but not a whole, real date.
  bool isImpossible() const;

 protected:
  // Entering the field selects the whole date, the cursor at its start: typing replaces it
  // from the first digit on, wherever the field was clicked.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QDate m_last;
};

}  // namespace tvx
