#pragma once
// The log window: a longer text (the problems an import found) to read, save as RTF or print.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class QTextEdit;
class QWidget;

namespace tvx {

class Seam;

class LogWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 632;
  static constexpr int kClientHeight = 336;
  static constexpr int kButtonWidth = 145;
  static constexpr int kButtonHeight = 33;
  static constexpr int kBarHeight = 49;

  // Messages (a failed save) go through `seam`.
  LogWindow(const QStringList& lines, Seam& seam, QWidget* parent = nullptr);

  // The whole text as one string, lines separated by "\n" (for printing).
  const QString& text() const { return text_; }

  // Asks for the file to save to; an empty result means the user cancelled.
  // The default opens the save dialog; tests put a fixed path here.
  std::function<QString()> chooseSavePath;

  QTextEdit* textField() const { return memLog_; }
  QPushButton* saveButton() const { return btnSave_; }
  QPushButton* printButton() const { return btnPrint_; }
  QPushButton* closeButton() const { return btnClose_; }

  // "Печать" runs `print` with the whole text (the program shows the print preview of the log
  // form); without it the button stays off.
  void setPrint(std::function<void(const QString& text)> print);

  // Writes the text as an RTF document; on failure shows a message and returns false.
  bool saveTo(const QString& path);

 public slots:
  void save();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString askSavePath();
  void placeControls();

  Seam& seam_;
  QString text_;
  QTextEdit* memLog_ = nullptr;
  QWidget* pnlButtons_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnPrint_ = nullptr;
  QPushButton* btnClose_ = nullptr;
};

}  // namespace tvx
