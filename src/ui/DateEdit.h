#pragma once
// A date field typed as dd.mm.yyyy (four-digit year) that may also be left empty: an empty
// field reads as a null date. Leaving the field with a text that is not a whole, real date
// brings back the last date it held.
#include <QDate>
#include <QLineEdit>

namespace tvx {

class DateEdit : public QLineEdit {
 public:
  explicit DateEdit(QWidget* parent = nullptr);

  // Null when the field is empty; the last date it held while the text is no real date.
  QDate date() const;
  void setDate(const QDate& date);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QDate m_last;
};

}  // namespace tvx
