// The main window's frame: what a successful or a failed connect leaves on screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "app/FrmMain.h"
#include "support/DmFixture.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The tests read seam, dataDir and the settings writers from DmFixture, and build the data module
// through makeDm; TMainFRM only borrows that module, which the fixture keeps alive.
class MainWindowTest : public ::testing::Test, public DmFixture {};

TEST_F(MainWindowTest, ConnectedShowsThePagesWithPayupsHidden) {
  writeSettingsIni();
  storeOfficeSettings();
  // The settings file and the office settings are both written before the data module is made, so
  // the window opens without first-run questions, as the empty seam.messages confirms.
  TDataDM& d = makeDm();
  TMainFRM w(d);
  EXPECT_TRUE(w.isSetUp());
  EXPECT_EQ(w.windowTitle(), "Tovarix (версия 2.1)");
  EXPECT_FALSE(w.pcMain()->isHidden());
  EXPECT_TRUE(w.miChangeSettings()->isEnabled());
  ASSERT_EQ(w.pcMain()->count(), 8);
  const QStringList captions = {"Покупатели", "Заказы", "Финансы", "Выплаты", "Бонусы", "Прайс-лист", "Отчеты", "Настройки"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w.pcMain()->tabText(i), captions[i]);
  // Index 3 is "Выплаты": the tab is counted and captioned but is both hidden and disabled.
  EXPECT_FALSE(w.pcMain()->isTabVisible(3));
  EXPECT_FALSE(w.pcMain()->isTabEnabled(3));
  // Page codes follow the tab order: index 0 gives 10 and index 5 gives 60 when the current tab
  // changes.
  EXPECT_EQ(d.CurPage, 10);
  w.pcMain()->setCurrentIndex(5);
  EXPECT_EQ(d.CurPage, 60);
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(w.minimumSize(), w.size());
}

TEST_F(MainWindowTest, FailedConnectLeavesMenuAndStatusBarOnly) {
  // The file names a database that does not exist, so connecting fails inside the TMainFRM
  // constructor.
  writeSettingsIniText("DataBaseName=" + dataDir.path().toUtf8() + "/missing.fdb\r\nDBLogin=SYSDBA\r\nDBPassword=x\r\n");
  TDataDM& d = makeDm();
  TMainFRM w(d);
  EXPECT_FALSE(w.isSetUp());
  EXPECT_TRUE(w.pcMain()->isHidden());
  EXPECT_FALSE(w.miChangeSettings()->isEnabled());
  // Only the main settings entry stays enabled, and that is where the database name is changed.
  EXPECT_TRUE(w.miChangeMainSettings()->isEnabled());
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Ошибка связи с базой данных!");
}

TEST_F(MainWindowTest, MenuAndStatusBarReachTheirOperations) {
  writeSettingsIni();
  storeOfficeSettings();
  TDataDM& d = makeDm();
  TMainFRM w(d);
  w.show();
  w.miAbout()->trigger();
  EXPECT_EQ(seam.aboutShown, 1);
  QTest::mouseDClick(w.statusBar(), Qt::LeftButton);
  EXPECT_EQ(seam.aboutShown, 2);

  // changing the main settings from the menu asks for a restart through the dialog; the data
  // module writes the file it is given
  seam.mainSettingsDialogs.push_back(MainSettingsValues{"portable", "SYSDBA", "quartzbox", "OP2"});
  // Mode 1 is the dialog opened from a running program; the scripted values stand for what the
  // user saves.
  w.miChangeMainSettings()->trigger();
  ASSERT_EQ(seam.mainSettingsModes, std::vector<int>{1});
  EXPECT_EQ(seam.mainSettingsShown[0].curOC, "TST01");  // opened with the running values
  // The saved operator does not replace CurOC, which keeps the value read at start-up.
  EXPECT_EQ(d.CurOC, "TST01");                          // kept until the restart

  // The additional settings, unlike the main ones, take effect on the data module as soon as the
  // dialog returns.
  DbSettingsValues changed = d.Settings;
  changed.idLength = 9;
  seam.settingsDialogs.push_back(changed);
  w.miChangeSettings()->trigger();
  EXPECT_EQ(seam.settingsModes, std::vector<int>{1});
  EXPECT_EQ(d.Settings.idLength, 9);
}

}  // namespace
