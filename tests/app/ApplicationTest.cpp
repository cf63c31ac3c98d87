// The application object: an error that no operation catches is shown and the program goes on.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/Application.h"
#include "app/pages/PageParts.h"
#include "support/OfficeFixture.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// Gives each test the running Application and collects every error text it would display, so a
// test can count the reports and read their wording.
class ApplicationTest : public ::testing::Test, public OfficeFixture {
 protected:
  void SetUp() override {
    app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The display is swapped for a lambda that appends to shown. An error no operation catches
    // therefore lands in the list, and the test can check that there is exactly one entry per
    // failed run.
    app->setErrorDisplay([this](const QString& text) { shown << text; });
  }
  void TearDown() override {
    // The lambda captures this, so it is cleared before the fixture and its shown list are
    // destroyed.
    if (app) app->setErrorDisplay({});
  }

  Application* app = nullptr;
  QStringList shown;
};

TEST_F(ApplicationTest, ADatabaseErrorFromAButtonOrAKeyIsShownAndTheProgramCarriesOn) {
  Office& office = connectedOffice();
  // a list whose rows cannot be read
  ListDataSet broken(QStringLiteral("broken"), office.core.viewTransaction());
  broken.setSql(QStringLiteral("select NO_SUCH_COLUMN from PERIODS"));
  int runs = 0;
  QWidget page;
  // This is the button route: each press counts a run, then opens a list whose select names a
  // column PERIODS lacks, so open throws inside the click handler.
  QToolButton* button = makeOperationButton(&page, "btnBroken", QStringLiteral("Обновить"), Glyph::Refresh, [&] {
    ++runs;
    broken.open();
  });
  auto* action = new QAction(&page);
  action->setShortcut(Qt::Key_F9);
  page.addAction(action);
  // This is the shortcut route: F9 triggers the same failing open through a QAction on the page.
  QObject::connect(action, &QAction::triggered, &page, [&] {
    ++runs;
    broken.open();
  });
  page.show();
  // The page must be exposed and active, or the synthetic click and key press would not reach the
  // button and the shortcut.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  page.activateWindow();

  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("NO_SUCH_COLUMN"))) << shown[0].toStdString();

  // the program goes on: the same button and a key run again and report again
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(&page, Qt::Key_F9);
  // Three runs: two clicks and one F9 press, each producing its own report.
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(shown.size(), 3);
  // and the database is still usable
  EXPECT_GT(office.core.getLastPeriod(), 0);
}

TEST(ProgramIcon, EveryWindowShowsTheProgramsIconInEverySizeItShips) {
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
  }
  QDialog dialog;
  // A plain dialog with no icon of its own must carry the application's icon, compared by cache
  // key.
  EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
  EXPECT_EQ(QGuiApplication::desktopFileName(), "ru.tovarix.Tovarix");
}

}  // namespace
