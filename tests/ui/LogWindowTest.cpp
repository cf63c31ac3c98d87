// The log window: buttons anchored to the right edge, the text, saving as RTF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "ui/LogWindow.h"
#include "support/ScriptedSeam.h"
#include "util/RtfWriter.h"

using namespace tvx;

namespace {

// The lines hold braces and a backslash, which RTF must escape, and Cyrillic letters, which it
// must write as Unicode escapes; the save test checks both in the file.
const QStringList kLines = {QStringLiteral("Строка 3: склад 0000123 не найден!"),
                            QStringLiteral("Строка 7: артикул {0815} пропущен \\ цена не задана"),
                            QStringLiteral("Итого ошибок: 2")};

class LogWindowTest : public ::testing::Test {
 protected:
  // Declared before log, so the seam is built first and destroyed last, and it outlives the window
  // that reports through it.
  test::ScriptedSeam seam;
  LogWindow log{kLines, seam};
};

TEST_F(LogWindowTest, CaptionTextAndButtons) {
  EXPECT_EQ(log.windowTitle(), QStringLiteral("Отчет"));
  EXPECT_EQ(log.size(), QSize(632, 336));
  EXPECT_EQ(log.minimumSize(), QSize(632, 336));
  EXPECT_TRUE(log.textField()->isReadOnly());
  EXPECT_EQ(log.textField()->toPlainText(), kLines.join(QLatin1Char('\n')));
  EXPECT_EQ(log.text(), kLines.join(QLatin1Char('\n')));
  EXPECT_EQ(log.saveButton()->text(), QStringLiteral("Сохранить"));
  EXPECT_EQ(log.printButton()->text(), QStringLiteral("Печать"));
  // No print action is set yet, so the print button starts disabled.
  EXPECT_FALSE(log.printButton()->isEnabled());
  EXPECT_EQ(log.closeButton()->text(), QStringLiteral("Закрыть"));
}

TEST_F(LogWindowTest, PrintHandsTheWholeTextToThePrintAction) {
  QStringList printed;
  log.setPrint([&](const QString& text) { printed << text; });
  ASSERT_TRUE(log.printButton()->isEnabled());
  log.printButton()->click();
  EXPECT_EQ(printed, QStringList{kLines.join(QLatin1Char('\n'))});
  // Clearing the action disables the button again.
  log.setPrint({});
  EXPECT_FALSE(log.printButton()->isEnabled());
}

TEST_F(LogWindowTest, ButtonsKeepTheirDistanceFromTheRightEdge) {
  log.show();
  // The last size is below the minimum, so the window stays at 632x336 and the offsets are
  // measured from the width it actually has.
  const QSize sizes[] = {{632, 336}, {1000, 600}, {700, 340}, {400, 200} /* below the minimum */};
  for (const QSize& asked : sizes) {
    log.resize(asked);
    const QSize client = log.size();
    EXPECT_GE(client.width(), 632);
    EXPECT_GE(client.height(), 336);
    const int w = client.width();
    // Each button keeps a fixed distance from the right edge. At width 632 the buttons start at
    // 176, 328 and 480 and are each 145 wide, which leaves 7 pixels between them and after the
    // last one.
    const std::pair<QPushButton*, int> expected[] = {
        {log.saveButton(), w - 456}, {log.printButton(), w - 304}, {log.closeButton(), w - 152}};
    for (const auto& [button, left] : expected) {
      // mapTo gives the button's corner in the window's own coordinates, whichever widget holds
      // the button.
      const QRect r(button->mapTo(&log, QPoint(0, 0)), button->size());
      EXPECT_EQ(r.left(), left) << button->text().toStdString() << " at width " << w;
      EXPECT_EQ(r.size(), QSize(145, 33));
      EXPECT_LE(r.bottom(), client.height() - 1);
      EXPECT_GT(r.top(), log.textField()->geometry().bottom()) << "buttons sit below the text";
    }
    EXPECT_EQ(log.textField()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(log.textField()->width(), w);
  }
}

TEST_F(LogWindowTest, SaveWritesTheTextAsRtf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("отчет.rtf"));
  int asked = 0;
  // Replaces the file dialog with a fixed path; asked shows that one click consults the chooser
  // exactly once.
  log.chooseSavePath = [&] {
    ++asked;
    return path;
  };
  log.saveButton()->click();
  EXPECT_EQ(asked, 1);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray rtf = file.readAll();
  // The file holds exactly what toRtf gives for the lines joined by newlines, so the window adds
  // nothing around that output.
  EXPECT_EQ(rtf, toRtf(kLines.join(QLatin1Char('\n'))));
  // "Строка" letter by letter
  EXPECT_TRUE(rtf.contains("\\u1057?\\u1090?\\u1088?\\u1086?\\u1082?\\u1072? 3")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\{0815\\}"));
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(LogWindowTest, CancelledChoiceWritesNothing) {
  QTemporaryDir dir;
  // The chooser gives no path, as when the choice is cancelled: no file appears and no message is
  // shown.
  log.chooseSavePath = [] { return QString(); };
  log.saveButton()->click();
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(LogWindowTest, FailedWriteIsReported) {
  QTemporaryDir dir;
  // The folder in this path is never created, so writing fails and the window must report it.
  const QString path = dir.filePath(QStringLiteral("нет такой папки/отчет.rtf"));
  log.chooseSavePath = [&] { return path; };
  log.saveButton()->click();
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, QStringLiteral("Отчет"));
  // The message is the fixed sentence, a carriage return, then the path that failed, shown with
  // the information buttons.
  EXPECT_EQ(seam.messages[0].text, QStringLiteral("Не удалось сохранить отчет в файл!\r") + path);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(LogWindowTest, CloseEndsTheWindow) {
  log.show();
  log.closeButton()->click();
  EXPECT_FALSE(log.isVisible());
}

}  // namespace
