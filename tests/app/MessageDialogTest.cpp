// The message window: layout by text length and button set, results, close box;
// the about box and the splash window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/AboutDialog.h"
#include "ui/MessageDialog.h"
#include "app/SplashScreen.h"
#include "app/ProductPicture.h"
#include "app/WidgetSeam.h"
#include "data/Seam.h"

using namespace tvx;

namespace {

// A text of exactly `length` characters made of Russian words.
QString wordsOfLength(int length) {
  // Appends the 12-character chunk "товар склад " until the text is at least `length` long, then
  // cuts it to size; for length 20 two chunks give 24 characters, cut to 20, ending in "ск".
  QString text;
  while (text.size() < length) text += QStringLiteral("товар склад ");
  text.truncate(length);
  // A cut that lands on a space gets a letter instead, so the text never ends in a blank; length
  // 12 is such a case. For length 0 the text is empty, endsWith is false, and index -1 is never
  // touched.
  if (text.endsWith(QLatin1Char(' '))) text[length - 1] = QChar(u'ы');
  return text;
}

// Runs `action` on the first visible window of type W once its modal loop has started.
template <class W>
void whenShown(std::function<void(W*)> action) {
  // The timer has no parent and is deleted through deleteLater once it stops. It must be armed
  // before the blocking call, because that call returns only after the window closes, and the
  // timeouts fire from inside its modal loop.
  auto* timer = new QTimer;
  // The counter is shared through a pointer, so every timeout sees the same count even though the
  // lambda captured it by value.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Only a visible window counts, so a dialog that has been built but not yet shown is not
      // acted on.
      if (auto* win = qobject_cast<W*>(w); win && win->isVisible()) {
        // The timer stops before `action` runs, because the action may close the dialog and end
        // the loop; this stops it from being applied twice.
        timer->stop();
        timer->deleteLater();
        action(win);
        return;
      }
    }
    // 500 polls at 10 ms each is about five seconds. After that the test fails and the active
    // modal widget is closed so the blocking call returns.
    if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the window never appeared";
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
  });
  timer->start(10);
}

// Expected spot of one button, given as a grid cell and not in pixels.
struct Place {
  int flag;
  int column;  // left = 8 + 160 * column
  int row;     // top = label bottom + 16 + 40 * row
};

// One layout case: the text length decides the label width, `buttons` is the flag set, and
// `places` lists every expected button in the expected caption order.
struct LayoutCase {
  const char* name;
  int textLength;
  int buttons;
  int labelWidth;
  std::vector<Place> places;
};

// Lets gtest print a failing case by its name instead of dumping the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MessageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MessageLayout, LabelButtonsAndClientArea) {
  const LayoutCase& c = GetParam();
  const QString text = wordsOfLength(c.textLength);
  MessageDialog dlg(QStringLiteral("Поиск склада по номеру"), text, c.buttons);

  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Поиск склада по номеру"));
  const QRect label = dlg.labelGeometry();
  EXPECT_EQ(label.topLeft(), QPoint(8, 8));
  EXPECT_EQ(label.width(), c.labelWidth);
  // the wrapped text needs the label's height, no more than a line extra
  const QFontMetrics fm(dlg.findChild<QLabel*>()->font());
  // Wrapped height of the text at the expected label width; the 10000 px box is tall enough never
  // to limit it.
  const int textHeight = fm.boundingRect(QRect(0, 0, c.labelWidth, 10000), Qt::TextWordWrap, text).height();
  EXPECT_GE(label.height(), textHeight);
  // The label may be taller than the text, but by less than one line.
  EXPECT_LT(label.height(), textHeight + fm.lineSpacing());

  // QRect::bottom() is top + height - 1, so the +1 gives the first pixel under the label; the
  // first button row starts 16 px below that.
  const int firstRow = label.bottom() + 1 + 16;
  int rows = 1;
  QStringList captions;
  for (const Place& p : c.places) {
    QPushButton* b = dlg.button(p.flag);
    ASSERT_NE(b, nullptr) << "flag " << p.flag;
    // Buttons are 153x33 on a 160 px column pitch and a 40 px row pitch, which leaves a 7 px gap
    // on each axis.
    EXPECT_EQ(b->geometry(), QRect(8 + 160 * p.column, firstRow + 40 * p.row, 153, 33))
        << "flag " << p.flag << " (" << b->text().toStdString() << ")";
    // `rows` ends as the deepest row used, and is never less than one.
    rows = std::max(rows, p.row + 1);
    captions << b->text();
  }
  EXPECT_EQ(dlg.buttonCaptions(), captions);
  // The width keeps an 8 px margin on each side of the label, and each extra row of buttons adds
  // 40 px to the height.
  EXPECT_EQ(dlg.size(), QSize(c.labelWidth + 16, label.height() + 56 + 40 * (rows - 1)));
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize()) << "the window has a fixed size";
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Every button flag, for the cases that fill the grid.
const int kAll = mbOk | mbCancel | mbYes | mbNo | mbAbort | mbRetry | mbIgnore | mbHelp;

// Lengths up to 90 give a 312 px label, 91 to 300 give 472, and above 300 give 632. Each width is
// columns x 160 - 8, so a row holds 2, 3 or 4 buttons. Buttons always go in the order Ok, Cancel,
// Yes, No, Abort, Retry, Ignore, Help.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLayout,
    ::testing::Values(
        LayoutCase{"info90", 90, kMsgInfo, 312, {{mbOk, 0, 0}}},
        LayoutCase{"info91", 91, kMsgInfo, 472, {{mbOk, 0, 0}}},
        LayoutCase{"info300", 300, kMsgInfo, 472, {{mbOk, 0, 0}}},
        LayoutCase{"info301", 301, kMsgInfo, 632, {{mbOk, 0, 0}}},
        LayoutCase{"question90", 90, kMsgQuestion, 312, {{mbYes, 0, 0}, {mbNo, 1, 0}}},
        LayoutCase{"question91", 91, kMsgQuestion, 472, {{mbYes, 0, 0}, {mbNo, 1, 0}}},
        LayoutCase{"question300", 300, kMsgQuestion, 472, {{mbYes, 0, 0}, {mbNo, 1, 0}}},
        LayoutCase{"question301", 301, kMsgQuestion, 632, {{mbYes, 0, 0}, {mbNo, 1, 0}}},
        LayoutCase{"empty", 0, kMsgInfo, 312, {{mbOk, 0, 0}}},
        // Cancel comes before Yes; No no longer fits beside them on a narrow label
        LayoutCase{"cancelYesNo", 20, mbCancel | mbYes | mbNo, 312,
                   {{mbCancel, 0, 0}, {mbYes, 1, 0}, {mbNo, 0, 1}}},
        LayoutCase{"okCancelYes", 20, mbOk | mbCancel | mbYes, 312,
                   {{mbOk, 0, 0}, {mbCancel, 1, 0}, {mbYes, 0, 1}}},
        LayoutCase{"allNarrow", 20, kAll, 312,
                   {{mbOk, 0, 0}, {mbCancel, 1, 0}, {mbYes, 0, 1}, {mbNo, 1, 1},
                    {mbAbort, 0, 2}, {mbRetry, 1, 2}, {mbIgnore, 0, 3}, {mbHelp, 1, 3}}},
        LayoutCase{"allMiddle", 200, kAll, 472,
                   {{mbOk, 0, 0}, {mbCancel, 1, 0}, {mbYes, 2, 0}, {mbNo, 0, 1},
                    {mbAbort, 1, 1}, {mbRetry, 2, 1}, {mbIgnore, 0, 2}, {mbHelp, 1, 2}}},
        LayoutCase{"allWide", 400, kAll, 632,
                   {{mbOk, 0, 0}, {mbCancel, 1, 0}, {mbYes, 2, 0}, {mbNo, 3, 0},
                    {mbAbort, 0, 1}, {mbRetry, 1, 1}, {mbIgnore, 2, 1}, {mbHelp, 3, 1}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A button outside the flag set gets no caption and no widget, so button() returns nullptr for it.
TEST(MessageDialogTest, CaptionsOfTheSetAndNoOthers) {
  MessageDialog question(QStringLiteral("Вопрос"), QStringLiteral("Удалить?"), kMsgQuestion);
  EXPECT_EQ(question.buttonCaptions(), (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
  EXPECT_EQ(question.button(mbOk), nullptr);
  MessageDialog all(QStringLiteral("Все"), QStringLiteral("Текст"), kAll);
  EXPECT_EQ(all.buttonCaptions(),
            (QStringList{QStringLiteral("ОК"), QStringLiteral("Отмена"), QStringLiteral("Да"),
                         QStringLiteral("Нет"), QStringLiteral("Отменить"), QStringLiteral("Повторить"),
                         QStringLiteral("Игнорировать"), QStringLiteral("Помощь")}));
}

// Help is left out because it does not close the dialog, as the next test checks.
TEST(MessageDialogTest, EachButtonClosesWithItsResult) {
  const std::pair<int, int> cases[] = {{mbYes, mrYes},     {mbNo, mrNo},         {mbOk, mrOk},
                                       {mbCancel, mrCancel}, {mbAbort, mrAbort}, {mbRetry, mrRetry},
                                       {mbIgnore, mrIgnore}};
  for (const auto& [flag, result] : cases) {
    MessageDialog dlg(QStringLiteral("Кнопки"), QStringLiteral("Текст"), kAll);
    dlg.show();
    // The dialog is shown without a modal loop, so the result can be read right after the click.
    dlg.button(flag)->click();
    EXPECT_EQ(dlg.result(), result) << "flag " << flag;
    EXPECT_FALSE(dlg.isVisible()) << "flag " << flag;
  }
}

// A Help click leaves the dialog open with no result; a later Ok still closes it normally.
TEST(MessageDialogTest, HelpDoesNothing) {
  MessageDialog dlg(QStringLiteral("Помощь"), QStringLiteral("Текст"), kMsgInfo | mbHelp);
  dlg.show();
  dlg.button(mbHelp)->click();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), mrNone);
  dlg.button(mbOk)->click();
  EXPECT_EQ(dlg.result(), mrOk);
}

TEST(MessageDialogTest, CloseBoxAndEscapeAnswerCancel) {
  MessageDialog closed(QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"), kMsgQuestion);
  closed.show();
  // The close box answers Cancel even for the Yes/No question, which has no Cancel button.
  EXPECT_TRUE(closed.close());
  EXPECT_EQ(closed.result(), mrCancel);

  MessageDialog escaped(QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"), kMsgQuestion);
  escaped.show();
  // Escape is sent straight to the dialog, not through the focus widget.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&escaped, &esc);
  EXPECT_FALSE(escaped.isVisible());
  EXPECT_EQ(escaped.result(), mrCancel);
}

TEST(MessageDialogTest, CarriageReturnsBreakLines) {
  MessageDialog dlg(QStringLiteral("Инициализация"),
              QStringLiteral("Первая\rвторая\r\nтретья\nчетвертая"), kMsgInfo);
  // Lone CR, CRLF and LF each become one newline; a CRLF is not doubled.
  EXPECT_EQ(dlg.labelText(), QStringLiteral("Первая\nвторая\nтретья\nчетвертая"));
  const QFontMetrics fm(dlg.findChild<QLabel*>()->font());
  // Four lines need at least four font heights.
  EXPECT_GE(dlg.labelGeometry().height(), 4 * fm.height());
}

TEST(MessageDialogTest, ShowMessageDlgReturnsTheAnswer) {
  whenShown<MessageDialog>([](MessageDialog* dlg) { dlg->button(mbYes)->click(); });
  // whenShown is armed first because showMessageDlg blocks until the dialog closes.
  EXPECT_EQ(showMessageDlg(QStringLiteral("Удаление"), QStringLiteral("Удалить?"), kMsgQuestion), mrYes);

  // a question closed by its close box is not a Yes
  whenShown<MessageDialog>([](MessageDialog* dlg) { dlg->close(); });
  EXPECT_EQ(showMessageDlg(QStringLiteral("Удаление"), QStringLiteral("Удалить?"), kMsgQuestion), mrCancel);

  // The seam's showMessage goes through the same dialog; the CR in its text reaches the label as a
  // newline.
  WidgetSeam seam;
  QString shownText;
  whenShown<MessageDialog>([&shownText](MessageDialog* dlg) {
    shownText = dlg->labelText();
    dlg->button(mbOk)->click();
  });
  EXPECT_EQ(seam.showMessage(QStringLiteral("Отчет"), QStringLiteral("Готово!\rВсе"), kMsgInfo), mrOk);
  EXPECT_EQ(shownText, QStringLiteral("Готово!\nВсе"));
}

TEST(WidgetSeamTest, TheSplashGoesBeforeTheFirstMessage) {
  WidgetSeam seam;
  auto* splash = new QWidget;
  splash->show();
  seam.setSplash(splash);
  // Starts true, so the check fails unless the action actually sees the splash hidden.
  bool splashShownWithMessage = true;
  whenShown<MessageDialog>([&](MessageDialog* dlg) {
    splashShownWithMessage = splash->isVisible();
    dlg->button(mbOk)->click();
  });
  seam.showMessage(QStringLiteral("Инициализация"), QStringLiteral("Файл с настройками не создан!"), kMsgInfo);
  EXPECT_FALSE(splashShownWithMessage);
  // The test owns the splash widget and deletes it itself.
  delete splash;
}

// Sends only a left-button release at the widget's centre, with no press before it.
void releaseOn(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// Round 0 clicks the picture and round 1 the title, each time on a new dialog.
TEST(AboutBox, ClickOnPictureOrTitleCloses) {
  for (int target = 0; target < 2; ++target) {
    AboutDialog about;
    about.show();
    EXPECT_EQ(about.size(), QSize(268, 318));
    EXPECT_EQ(about.titleLabel()->text(), QStringLiteral("Tovarix (версия 2.1)"));
    // The picture sits wholly above the title.
    EXPECT_TRUE(about.picture()->geometry().bottom() < about.titleLabel()->geometry().top());
    releaseOn(target == 0 ? static_cast<QWidget*>(about.picture()) : about.titleLabel());
    EXPECT_FALSE(about.isVisible()) << "target " << target;
  }
}

// The highest byte is blue and the lowest is red: 0x488500 gives red 0x00, green 0x85 and blue
// 0x48.
TEST(ProductColours, ColoursAreGivenBlueGreenRed) {
  EXPECT_EQ(ProductPicture::fromBgr(0x488500), QColor(0x00, 0x85, 0x48));
  EXPECT_EQ(ProductPicture::fromBgr(0x9BC26B), QColor(0x6B, 0xC2, 0x9B));
  AboutDialog about;
  EXPECT_EQ(about.palette().color(QPalette::Window), QColor(0xD9, 0xD7, 0xD9));
}

TEST(Splash, CaptionSitsWhiteInThePicturesDarkBand) {
  SplashScreen splash;
  splash.show();
  // Paints now so that the grab below reads the finished picture.
  splash.repaintNow();
  EXPECT_EQ(splash.size(), QSize(268, 268));
  EXPECT_EQ(splash.waitLabel()->text(), QStringLiteral("  Подождите, идет загрузка ..."));
  EXPECT_TRUE(splash.waitLabel()->font().bold());
  EXPECT_EQ(splash.picture()->size(), QSize(220, 220));
  EXPECT_EQ(splash.captionLabel()->text(), QStringLiteral("Tovarix v2.1"));
  EXPECT_TRUE(splash.captionLabel()->wordWrap());

  // the caption's background, as painted, is the dark green of the band
  const QImage image = splash.grab().toImage();
  // The caption's rectangle in splash coordinates, made from its mapped origin and its size.
  const QRect caption(splash.captionLabel()->mapTo(&splash, QPoint(0, 0)), splash.captionLabel()->size());
  EXPECT_TRUE(splash.rect().contains(caption));
  // Sampled 3 px under the caption's top at its centre; this is the same colour fromBgr(0x488500)
  // gives above.
  EXPECT_EQ(QColor(image.pixel(caption.center().x(), caption.top() + 3)), QColor(0x00, 0x85, 0x48));
  EXPECT_EQ(splash.captionLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
  splash.close();
}

}  // namespace
