// The print preview opens offscreen on every page of the report, under the report's title.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <memory>

#include "printing/ReportPreview.h"

using namespace tvx::printing;

namespace {

// Numbered log lines joined by line breaks. 130 of them fill two pages, as the first test confirms
// by rendering.
QString logText(int lines) {
  QStringList out;
  for (int i = 1; i <= lines; ++i) out << QStringLiteral("%1. Строка журнала").arg(i);
  return out.join('\n');
}

TEST(ReportPreview, ShowsEveryPageUnderTheReportsTitle) {
  Report r = logReport(logText(130));
  r.setTitle(QStringLiteral("Отчет об импорте"));
  ASSERT_EQ(r.render().pageCount(), 2);
  std::unique_ptr<QPrintPreviewDialog> dialog(makePreview(r));
  dialog->show();
  // Processing events lets the shown dialog build its preview before the page count is read.
  QApplication::processEvents();
  auto* view = dialog->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pageCount(), 2);
  EXPECT_EQ(dialog->windowTitle(), "Отчет об импорте");
  EXPECT_EQ(view->orientation(), QPageLayout::Portrait);
  EXPECT_NE(dialog->findChild<QAction*>("actSavePdf"), nullptr);
}

TEST(ReportPreview, IsModalAndReturnsWhenClosed) {
  Report r = logReport(logText(3));
  QString shownTitle;
  int pages = -1;
  // The zero-delay timer fires inside the modal loop that showPreview runs. It records the visible
  // preview's state and closes the dialog so that showPreview returns.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      EXPECT_TRUE(dialog->isModal());
      shownTitle = dialog->windowTitle();
      if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) pages = view->pageCount();
      dialog->close();
    }
  });
  showPreview(r);
  // The title comes from logReport's default, since this report never calls setTitle.
  EXPECT_EQ(shownTitle, "Отчет");
  EXPECT_EQ(pages, 1);
}

}  // namespace
