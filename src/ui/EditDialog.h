#pragma once
// The frame shared by the dialogs that create or change one record (a store, a distributor,
// a price category, a series, a product, an order header). Such a dialog edits a copy of the
// values and checks them on Save; the caller writes them after an accepted Save. What they all
// do alike lives here:
//  - the Save and Cancel buttons below the fields; F5 presses Save, and Save does nothing
//    while it is disabled;
//  - refusals and questions under the dialog's caption, the focus then going to the field
//    at fault, and messages shown once when the dialog first appears;
//  - number fields that take digits only and are put into their stored form on leaving;
//  - a record's whole-number key, amounts with two decimals, remarks and code-table lists;
//  - actions run when the focus leaves a field for another control of the dialog.
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>

#include "data/CodeTables.h"
#include "data/Seam.h"
#include "ui/NumberLookups.h"
#include "util/Decimal.h"

class QComboBox;
class QDate;
class QDoubleSpinBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tvx {

class DateEdit;

class EditDialog : public QDialog {
  Q_OBJECT
 public slots:
  // Checks the values in the dialog's order and accepts them when they pass.
  void save();

 protected:
  // mode 0 new, 1 edit; `caption` is the window title and the caption of every message.
  // A dialog without customer numbers needs no look-ups.
  EditDialog(const char* objectName, int mode, const QString& caption, Seam& seam, QWidget* parent);
  // `lookups` serve the customer-number fields and checks below.
  EditDialog(const char* objectName, int mode, const QString& caption, const NumberLookups& lookups,
              Seam& seam, QWidget* parent);

  // Brings the values into the form they are stored in and checks them in the dialog's order;
  // false after a refusal or a question not answered Yes.
  virtual bool checkValues() = 0;

  // Text sizes of the stored columns: names, addresses and other long descriptive texts;
  // telephone and e-mail lists; remarks.
  static constexpr int kNameLength = 150;
  static constexpr int kPhonesLength = 100;
  static constexpr int kRemarkLength = 500;

  bool isNew() const { return m_mode == 0; }
  bool isEdit() const { return m_mode == 1; }
  const NumberLookups& lookups() const { return m_lookups; }

  // Controls named for their objects, created in the order Enter walks through them.
  QLineEdit* makeText(const char* name, int maxLength);  // maxLength <= 0: no limit
  // A number field of the configured length. A stored number longer than that is shown whole:
  // cutting it would save a different number.
  QLineEdit* makeNumber(const char* name, const QString& initial);
  QComboBox* makeList(const char* name);
  // A date field, dd.mm.yyyy or empty; a text that is no real date is refused with a message when
  // the field is left and on Save.
  DateEdit* makeDate(const char* name, const QDate& date);
  // A record's whole-number key (a series' or a category's number, an article): 0 up to the
  // largest int, right-aligned; read-only when editing, so that the stored key stays.
  QSpinBox* makeKey(const char* name, int value);
  // An amount with two decimals, negative ones included, right-aligned; it starts at 0.
  QDoubleSpinBox* makeAmount(const char* name);
  // A multi-line remark with a vertical scroll bar that Tab leaves. Enter leaves it too, as
  // every other field, with RemarkEnter::MovesOn; it starts a new line with RemarkEnter::NewLine.
  enum class RemarkEnter { MovesOn, NewLine };
  QPlainTextEdit* makeRemark(const char* name, RemarkEnter enter);
  // rsbSave and rsbCancel: Save (and F5) runs save(), Cancel rejects; their hints say so. Neither
  // becomes the default button, so Enter keeps moving between the fields.
  void makeButtons();

  // A labelled control in the grid. The label names the control (its buddy), wraps when long
  // and carries the hint; a control without a hint of its own shows the label's.
  void addField(QGridLayout* grid, int row, int column, const QString& text, QWidget* w, int span = 1,
                const QString& hint = QString());
  // The fields above the row of buttons, and the dialog's first size. The spare height goes
  // to the fields or stays empty below them.
  enum class Spare { ToFields, BelowFields };
  void layOut(QLayout* fields, Spare spare, int width, int height);

  // From now on the remark keeps at most `maxLength` characters: longer text, typed or pasted,
  // is cut there and the cursor stays where it was (at most at the end).
  void limitLength(QPlainTextEdit* remark, int maxLength);
  // The amount rounded half up to the field's two decimals.
  static void setAmount(QDoubleSpinBox* field, const Decimal& amount);
  // The field's amount as an exact decimal: the field keeps two decimals, and whole hundredths
  // come back exactly.
  static Decimal amountOf(const QDoubleSpinBox* field);

  // The name of the customer with the number, as the lookups give it.
  QString customerName(const QString& number) const;
  // Puts the number in the field into its stored form (padding it, as the settings say); an
  // empty field stays empty.
  void normalizeField(QLineEdit* field);
  // The stored form of the field's number, an empty one padded too (what is saved for it).
  QString storedNumber(const QLineEdit* field) const;
  // What a number field shows for a stored number: nothing for the marker of no store.
  QString shownNumber(const QString& stored) const;
  // `action` runs when the focus leaves `field` for another control of this dialog, not when
  // the whole window loses the focus or a popup opens.
  void onLeave(QWidget* field, std::function<void()> action);
  // Leaving the editable `number` puts it into its stored form and shows in `name` the name of
  // the customer it stands for; with NameOf::Distributor only when it is a distributor's
  // number, the name field otherwise keeping what it had. A read-only number stays as it is.
  enum class NameOf { Customer, Distributor };
  void showNameOnLeave(QLineEdit* number, QLineEdit* name, NameOf which);

  // An information message under the dialog's caption; the focus then goes to `focus`, its text
  // selected.
  void refuse(const QString& text, QWidget* focus);
  // True when the list has an entry chosen; otherwise `refusal` as with refuse(), the focus
  // going to the list.
  bool listChosen(QComboBox* c, const QString& refusal);
  // A question under the dialog's caption; the answer (one of MsgResult).
  int askQuestion(const QString& text);
  // A question under the dialog's caption: true on Yes; any other answer puts the focus on
  // `focus` and gives false.
  bool confirmed(const QString& text, QWidget* focus);
  // The checks of a new record's number: one was typed and it is not the marker of no store,
  // then no customer has it yet. `typed` is what the field held before it was put into its
  // stored form.
  bool newNumberAccepted(const QString& typed, QLineEdit* field);
  // The number is a store's, or the user answers Yes to taking it all the same; a No puts the
  // focus on `field`.
  bool storeAccepted(QLineEdit* field);
  // The checks of a key on Save, the text still being typed counting: it is not 0 (else
  // `zeroMessage`), and a new record's key is not taken yet by `exists` (else "<taken> N занят!",
  // then `another` on the next line).
  bool keyAccepted(QSpinBox* field, const QString& zeroMessage, const std::function<bool(int)>& exists,
                   const QString& taken, const QString& another);
  // A message shown once when the dialog first appears, after those given before it; until
  // then and after, Save is disabled.
  void openWithMessage(const QString& text);

  // The text between double quotes, as messages name a number.
  static QString quoted(const QString& s);
  // Entry `code - offset` of the list, or no selection when the code is outside it.
  static void selectCode(QComboBox* c, int code, int offset);
  // The code of the chosen entry (its position plus `offset`); `opened` while none is chosen.
  static int chosenCode(const QComboBox* c, int opened, int offset = 0);
  // Fills the list with the code table's texts and selects `code` (nothing when outside it).
  static void fillCodes(QComboBox* c, CodeList list, int code);
  // The code of the chosen entry of a list filled from the code table; `opened` while none is chosen.
  static int chosenCode(const QComboBox* c, CodeList list, int opened);
  // Rows (id, name) in id order.
  static QVector<QPair<int, QString>> byId(QVector<QPair<int, QString>> rows);
  // Fills the list with the rows' names, each entry keeping its id, and selects `id` (nothing
  // when no entry has it).
  static void fillById(QComboBox* c, const QVector<QPair<int, QString>>& rows, int id);
  // The id kept with the chosen entry; `opened` while none is chosen.
  static int chosenId(const QComboBox* c, int opened);

  // The refusal of a date field whose text is no real date.
  static QString impossibleDate(const DateEdit* field);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QPushButton* rsbSave = nullptr;
  QPushButton* rsbCancel = nullptr;

 private:
  int m_mode;
  QString m_caption;
  NumberLookups m_lookups;
  Seam& m_seam;
  QStringList m_openingMessages;  // shown once when the dialog first appears
  bool m_shown = false;
  QHash<QObject*, std::function<void()>> m_leaveActions;
  QSet<QObject*> m_enterLeaves;  // remarks that Enter leaves
  QVector<DateEdit*> m_dates;  // refused on leaving and on Save while they hold no real date
};

}  // namespace tvx
