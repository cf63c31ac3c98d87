/*
 * Builds a modal, always-on-top message window. The constructor sets the label's text, with line
 * breaks normalised, and a width chosen from the text's length. It then creates one button for
 * each flag in `buttons`, in the fixed order of slots_. layoutWindow places the label and wraps
 * the buttons into rows, fixing the window's size, and showEvent centres the window on its screen.
 * showMessageDlg runs the dialog and returns the result that done() received.
 */
#include "ui/MessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "data/Seam.h"

namespace tvx {

// Falls back to the primary screen for a window not yet on a screen. The frame geometry includes
// the title bar. For example, a 1920x1040 available area and a 328-wide frame give x = (1920 -
// 328) / 2 = 796.
void centreOnScreen(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

namespace {

constexpr int kMargin = 8;      // label and first button column
constexpr int kStep = 160;      // from one button's left edge to the next
constexpr int kRowStep = 40;    // from one button row to the next
constexpr int kFirstRow = 16;   // first row below the label
constexpr int kYesRow = 56;     // a new row for "Да" below the label
constexpr int kBottom = 56;     // client height beyond the label's height

// CR LF is replaced first, so that "a\r\nb" becomes one break; replacing lone CRs first would give
// "a\n\nb".
QString normalisedBreaks(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

MessageDialog::MessageDialog(const QString& caption, const QString& text, int buttons, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                  Qt::MSWindowsFixedSizeDialogHint),
      slots_{{{mbOk, "ОК", mrOk, nullptr},
              {mbCancel, "Отмена", mrCancel, nullptr},
              {mbYes, "Да", mrYes, nullptr},
              {mbNo, "Нет", mrNo, nullptr},
              {mbAbort, "Отменить", mrAbort, nullptr},
              {mbRetry, "Повторить", mrRetry, nullptr},
              {mbIgnore, "Игнорировать", mrIgnore, nullptr},
              {mbHelp, "Помощь", mrNone, nullptr}}} {
  setObjectName(QStringLiteral("DlgFRM"));
  setModal(true);
  setWindowTitle(caption);
  setAccessibleName(caption);

  lblMessage_ = new QLabel(this);
  lblMessage_->setObjectName(QStringLiteral("lblMessage"));
  lblMessage_->setTextFormat(Qt::PlainText);
  lblMessage_->setWordWrap(true);
  lblMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblMessage_->setText(normalisedBreaks(text));
  // The width is chosen from the text as passed in, before its breaks are normalised.
  lblMessage_->setFixedWidth(labelWidthFor(text));
  setAccessibleDescription(lblMessage_->text());

  static const char* const kNames[] = {"rxsbOk",    "rxsbCancel", "rxsbYes",    "rxsbNo",
                                       "rxsbAbort", "rxsbRetry",  "rxsbIgnore", "rxsbHelp"};
  bool first = true;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (!(buttons & slot.flag)) continue;
    auto* btn = new QPushButton(QString::fromUtf8(slot.caption), this);
    btn->setObjectName(QString::fromLatin1(kNames[i]));
    btn->setFixedSize(kButtonWidth, kButtonHeight);
    // Help gets no click handler, so pressing it does not close the dialog, and it never becomes
    // the default. The first other button that is shown becomes the default and takes the focus.
    if (slot.flag != mbHelp) {
      const int result = slot.result;
      connect(btn, &QPushButton::clicked, this, [this, result] { done(result); });
      if (first) {
        btn->setDefault(true);
        btn->setFocus();
        first = false;
      }
    }
    slot.button = btn;
  }
  layoutWindow(buttons);
}

int MessageDialog::labelWidthFor(const QString& text) {
  // Longer than 300 characters gives 632, 91 to 300 characters give 472, and anything shorter
  // gives 312.
  if (text.size() > 300) return 632;
  if (text.size() > 90) return 472;
  return 312;
}

void MessageDialog::layoutWindow(int buttons) {
  const int width = lblMessage_->width();
  // an empty message still keeps one line
  const int height = qMax(lblMessage_->fontMetrics().height(), lblMessage_->heightForWidth(width));
  lblMessage_->setGeometry(kMargin, kMargin, width, height);
  const int labelBottom = kMargin + height;

  const int firstTop = labelBottom + kFirstRow;
  int left = kMargin;
  int top = firstTop;
  // Ok and Cancel never wrap. Any other button starts a new row once its left edge would lie
  // beyond the label's width. With a width of 312 and Cancel, Yes and No, Cancel sits at x 8 and
  // Yes at x 168; No would sit at 328 > 312, so it moves to x 8 on the row 40 pixels lower, and
  // the window grows by those 40 pixels.
  for (Slot& slot : slots_) {
    if (!(buttons & slot.flag) || !slot.button) continue;
    const bool sharesFirstRow = slot.flag == mbOk || slot.flag == mbCancel;
    if (!sharesFirstRow && width < left) {
      left = kMargin;
      // When Yes wraps, it goes to labelBottom + 56, which equals firstTop + 40.
      top = slot.flag == mbYes ? labelBottom + kYesRow : top + kRowStep;
    }
    slot.button->move(left, top);
    left += kStep;
  }
  // One row of buttons fits the label's height + 56; each further row adds its own height.
  setFixedSize(width + 2 * kMargin, height + kBottom + (top - firstTop));
}

QRect MessageDialog::labelGeometry() const { return lblMessage_->geometry(); }

QString MessageDialog::labelText() const { return lblMessage_->text(); }

QPushButton* MessageDialog::button(int flag) const {
  // A flag that is not in the table, or whose button was not created, gives nullptr.
  for (const Slot& slot : slots_)
    if (slot.flag == flag) return slot.button;
  return nullptr;
}

QStringList MessageDialog::buttonCaptions() const {
  QStringList captions;
  for (const Slot& slot : slots_)
    if (slot.button) captions << slot.button->text();
  return captions;
}

// Escape and the close box answer mrCancel even when no Cancel button is shown.
void MessageDialog::reject() { done(mrCancel); }

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(this);
}

int showMessageDlg(const QString& caption, const QString& text, int buttons, QWidget* parent) {
  // Without a parent, the window currently active becomes the parent. The dialog lives on the
  // stack and is destroyed when exec() returns.
  if (!parent) parent = QApplication::activeWindow();
  MessageDialog dlg(caption, text, buttons, parent);
  return dlg.exec();
}

}  // namespace tvx
