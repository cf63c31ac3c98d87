#pragma once
// The program's one message window: a caption, a word-wrapped text and a set of buttons,
// laid out by the text's length. Every message and question of the program goes through it.
#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QPushButton;

namespace tvx {

// Moves a top-level window so that it sits in the middle of its screen.
void centreOnScreen(QWidget* window);

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  // `buttons` is a combination of the MsgButton flags (data/Seam.h).
  MessageDialog(const QString& caption, const QString& text, int buttons, QWidget* parent = nullptr);

  static constexpr int kButtonWidth = 153;
  static constexpr int kButtonHeight = 33;

  // Width of the message label for a text: 632, 472 or 312 pixels.
  static int labelWidthFor(const QString& text);

  QRect labelGeometry() const;
  QString labelText() const;
  // The button of one flag, or nullptr when the set does not contain it.
  QPushButton* button(int flag) const;
  // Captions of the shown buttons in placing order.
  QStringList buttonCaptions() const;

  // Closing without a button (close box, Esc) answers "Отмена" (2).
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Slot {
    int flag;
    const char* caption;
    int result;
    QPushButton* button;
  };
  void layoutWindow(int buttons);

  QLabel* lblMessage_ = nullptr;
  std::array<Slot, 8> slots_;
};

// Shows the message window modally and returns the pressed button's result (MsgResult).
int showMessageDlg(const QString& caption, const QString& text, int buttons, QWidget* parent = nullptr);

}  // namespace tvx
