// The main-settings dialog offscreen: how a stored database name opens, the Save checks in
// their order, the save hook's failure and the proposed local database path.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "app/MainSettingsDialog.h"
#include "support/ScriptedSeam.h"
#include "support/WidgetTestUtil.h"

using namespace tvx;
using tvx::test::ScriptedSeam;
using namespace tvx::test;

namespace {

// The same caption titles the window and every message the dialog shows.
const QString kCaption = QStringLiteral("Изменение основных настроек программы");


// Returns the object name of the first checked radio button in this fixed order, or an empty
// string when none is checked.
QString checkedKind(const QWidget& w) {
  for (const char* n : {"rdbnPortable", "rdbnLocalDatabase", "rdbnRemoteDatabase"})
    if (child<QRadioButton>(w, n)->isChecked()) return QLatin1String(n);
  return {};
}

// The field order is database name, login, password, operator, matching edtDBLogin "ADMIN",
// edtDBPassword "secret" and edtOC "OP1".
MainSettingsValues someValues(const QString& dbName) {
  return {dbName, QStringLiteral("ADMIN"), QStringLiteral("secret"), QStringLiteral("OP1")};
}

class MainSettingsDialogTest : public ::testing::Test {
 protected:
  // An empty Office.gdb is created so that the local-path check in Save finds an existing file.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    dbFile = dir.filePath("Office.gdb");
    QFile f(dbFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  // dataDir points the proposed local path into the temporary directory. save records every call
  // and returns saveError: empty lets the dialog accept, while any other text is shown and keeps
  // the dialog open.
  MainSettingsHooks hooks() {
    MainSettingsHooks h;
    h.dataDir = dir.path();
    h.save = [this](const MainSettingsValues& v) {
      saved.push_back(v);
      return saveError;
    };
    return h;
  }

  ScriptedSeam seam;
  QTemporaryDir dir;
  QString dbFile;  // an existing file to stand for a local database
  std::vector<MainSettingsValues> saved;
  QString saveError;
};

}  // namespace

// --- Opening: how a stored name is split into the three kinds ---

struct OpeningCase {
  const char* label;
  QString name;
  QString kind, local, address, remotePath;
  // This is the dataBaseName that values() rebuilds from the split fields when nothing is edited.
  QString savedName;  // what Save gives back without changes
};

class MainSettingsOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(MainSettingsOpening, SelectsKindAndFillsFields) {
  const OpeningCase& c = GetParam();
  ScriptedSeam seam;
  // These cases need no hooks, since no case saves or proposes a path.
  MainSettingsDialog dlg(1, someValues(c.name), MainSettingsHooks{}, seam);
  EXPECT_EQ(checkedKind(dlg), c.kind);
  EXPECT_EQ(edit(dlg, "edtLocalDatabase")->text(), c.local);
  EXPECT_EQ(edit(dlg, "edtRemoteIP")->text(), c.address);
  EXPECT_EQ(edit(dlg, "edtRemoteDatabase")->text(), c.remotePath);
  EXPECT_EQ(dlg.values().dataBaseName, c.savedName);
  EXPECT_EQ(edit(dlg, "edtDBLogin")->text(), "ADMIN");
  EXPECT_EQ(edit(dlg, "edtDBPassword")->text(), "secret");
  EXPECT_EQ(edit(dlg, "edtOC")->text(), "OP1");
}

INSTANTIATE_TEST_SUITE_P(
    Names, MainSettingsOpening,
    ::testing::Values(
        OpeningCase{"portable", "portable", "rdbnPortable", "", "", "", "portable"},
        OpeningCase{"portable_capitals", "PORTABLE", "rdbnPortable", "", "", "", "portable"},
        OpeningCase{"host_and_unix_path_is_local", "host:/srv/db/store.fdb", "rdbnLocalDatabase",
                    "host:/srv/db/store.fdb", "", "", "host:/srv/db/store.fdb"},
        OpeningCase{"ipv4_and_drive_path_is_remote", "192.168.0.1:C:\\Base\\X.GDB", "rdbnRemoteDatabase", "",
                    "192.168.0.1", "C:\\Base\\X.GDB", "192.168.0.1:C:\\Base\\X.GDB"},
        OpeningCase{"drive_path_is_local", "C:\\Base\\X.GDB", "rdbnLocalDatabase", "C:\\Base\\X.GDB", "", "",
                    "C:\\Base\\X.GDB"},
        OpeningCase{"further_colons_stay_in_the_remote_path", "srv:C:\\a:b", "rdbnRemoteDatabase", "", "srv",
                    "C:\\a:b", "srv:C:\\a:b"},
        OpeningCase{"empty_third_field_is_local", "srv:D:", "rdbnLocalDatabase", "srv:D:", "", "", "srv:D:"},
        OpeningCase{"empty_name_is_local", "", "rdbnLocalDatabase", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainSettingsDialogTest, FirstRunShowsDefaultsAndSavesThemSilently) {
  // Mode 0 ignores the remote name passed in and opens on the defaults. Save then stores them
  // without the restart message that mode 1 shows.
  MainSettingsDialog dlg(0, someValues("10.0.0.1:C:\\x.gdb"), hooks(), seam);
  dlg.show();
  EXPECT_EQ(checkedKind(dlg), "rdbnPortable");
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(saved.size(), 1u);
  const MainSettingsValues expected{"portable", "SYSDBA", "quartzbox", "SJ9878"};
  EXPECT_EQ(saved[0], expected);
  EXPECT_EQ(dlg.values(), expected);
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(MainSettingsDialogTest, WindowAndFieldLimits) {
  MainSettingsDialog dlg(1, someValues("portable"), hooks(), seam);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), kCaption);
  QLineEdit* oc = edit(dlg, "edtOC");
  oc->clear();
  // The operator field truncates input: "ABCDEFGH" becomes "ABCDEF", six characters.
  oc->insert("ABCDEFGH");
  EXPECT_EQ(oc->text(), "ABCDEF");
  EXPECT_EQ(edit(dlg, "edtDBPassword")->echoMode(), QLineEdit::Normal);
}

TEST_F(MainSettingsDialogTest, SaveChecksRunInOrderAndFocusTheField) {
  // A missing local file plus an empty login, password and operator fail all four checks. Each
  // step below expects only the first failing one.
  MainSettingsValues v{dir.filePath("missing.gdb"), "", "", ""};
  MainSettingsDialog dlg(1, v, hooks(), seam);
  // The dialog must be the active window for QApplication::focusWidget to report which field a
  // failed check focused.
  showActive(dlg);

  struct Step {
    QString message;
    const char* focus;
    std::function<void()> fix;
  } steps[] = {
      {"Указан неверный путь к локальной базе данных!", "edtLocalDatabase",
       [&] { edit(dlg, "edtLocalDatabase")->setText(dbFile); }},
      {"Поле \"Имя пользователя\" не заполнено!", "edtDBLogin", [&] { edit(dlg, "edtDBLogin")->setText("SYSDBA"); }},
      {"Поле \"Пароль\" не заполнено!", "edtDBPassword", [&] { edit(dlg, "edtDBPassword")->setText("pw"); }},
      {"Поле \"Оператор\" не заполнено!", "edtOC", [&] { edit(dlg, "edtOC")->setText("OP7"); }},
  };
  for (const Step& s : steps) {
    seam.messages.clear();
    click(dlg, "jsbSave");
    ASSERT_EQ(seam.texts(), QStringList{s.message});
    EXPECT_EQ(seam.messages[0].caption, kCaption);
    EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
    EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>(s.focus)) << s.focus;
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(saved.empty());
    // Fixing only this step's field lets the next click reach the next check, which proves the
    // order: path, login, password, operator.
    s.fix();
  }
  seam.messages.clear();
  // Once every check passes, the hook is called exactly once and the restart message follows under
  // the dialog's caption.
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (MainSettingsValues{dbFile, "SYSDBA", "pw", "OP7"}));
  EXPECT_EQ(seam.texts(), QStringList{"Перезагрузите программу, чтобы изменения вступили в силу."});
  EXPECT_EQ(seam.messages[0].caption, kCaption);
}

TEST_F(MainSettingsDialogTest, NoKindChosenIsRefusedWithFocusOnPortable) {
  MainSettingsDialog dlg(1, someValues("portable"), hooks(), seam);
  showActive(dlg);
  auto* group = dlg.findChild<QButtonGroup*>();
  ASSERT_NE(group, nullptr);
  // An exclusive group refuses to uncheck its last checked button, so exclusivity is dropped while
  // all three are cleared.
  group->setExclusive(false);
  for (auto* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
  click(dlg, "jsbSave");
  EXPECT_EQ(seam.texts(), QStringList{"Не выбран тип подключения к базе данных!"});
  EXPECT_EQ(QApplication::focusWidget(), dlg.findChild<QWidget*>("rdbnPortable"));
  EXPECT_TRUE(saved.empty());
}

// A remote name is the address and path joined by a colon. Neither part is checked, and the
// invalid local field is not looked at.
TEST_F(MainSettingsDialogTest, RemoteNameIsJoinedUnchecked) {
  MainSettingsDialog dlg(0, {}, hooks(), seam);
  dlg.show();
  child<QRadioButton>(dlg, "rdbnRemoteDatabase")->setChecked(true);
  edit(dlg, "edtRemoteIP")->setText("10.0.0.5");
  edit(dlg, "edtRemoteDatabase")->setText("D:\\db\\nowhere.gdb");
  edit(dlg, "edtLocalDatabase")->setText(dir.filePath("missing.gdb"));  // not used for remote
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].dataBaseName, "10.0.0.5:D:\\db\\nowhere.gdb");
}

TEST_F(MainSettingsDialogTest, FailedWriteIsShownAndKeepsTheDialogOpen) {
  saveError = QStringLiteral("Нет доступа к файлу настроек");
  MainSettingsDialog dlg(1, someValues("portable"), hooks(), seam);
  dlg.show();
  click(dlg, "jsbSave");
  // The hook was called, so a failed write is not a skipped one; its text replaces the restart
  // message.
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_EQ(seam.texts(), QStringList{saveError});  // and no restart message
  EXPECT_EQ(seam.messages[0].caption, kCaption);
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);

  // The user retries once the cause is gone.
  saveError.clear();
  seam.messages.clear();
  click(dlg, "jsbSave");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(seam.texts(), QStringList{"Перезагрузите программу, чтобы изменения вступили в силу."});
}

TEST_F(MainSettingsDialogTest, CancelSavesNothing) {
  MainSettingsDialog dlg(1, someValues("portable"), hooks(), seam);
  dlg.show();
  click(dlg, "jsbCancel");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(MainSettingsDialogTest, ProposedLocalPathAsksBeforeReplacingOne) {
  // The proposed file is StoreData.gdb in the hooks' dataDir, with native separators.
  const QString proposed = QDir::toNativeSeparators(dir.path() + "/StoreData.gdb");
  const QString question = QStringLiteral("Вы уверены, что хотите изменить путь к локальной базе данных\"?");

  // Empty path: filled at once, the chosen kind stays.
  MainSettingsDialog dlg(0, {}, hooks(), seam);
  showActive(dlg);
  click(dlg, "jsbCreateDatabaseName");
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(edit(dlg, "edtLocalDatabase")->text(), proposed);
  EXPECT_EQ(checkedKind(dlg), "rdbnPortable");

  // A path is there: anything but Yes keeps it and focuses it.
  edit(dlg, "edtLocalDatabase")->setText("/old/base.gdb");
  // Focus is moved away first, so the check below shows that refusing the question moves it back
  // to the path field.
  edit(dlg, "edtDBLogin")->setFocus();
  // Both No and Cancel leave the old path in place; only Yes replaces it.
  for (int answer : {int(mrNo), int(mrCancel)}) {
    seam.messages.clear();
    seam.answers = {answer};
    click(dlg, "jsbCreateDatabaseName");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, question);
    EXPECT_EQ(seam.messages[0].caption, kCaption);
    EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
    EXPECT_EQ(edit(dlg, "edtLocalDatabase")->text(), "/old/base.gdb");
    EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtLocalDatabase"));
  }
  seam.answers = {mrYes};
  click(dlg, "jsbCreateDatabaseName");
  EXPECT_EQ(edit(dlg, "edtLocalDatabase")->text(), proposed);
}

TEST_F(MainSettingsDialogTest, EnterMovesToTheNextField) {
  MainSettingsDialog dlg(0, {}, hooks(), seam);
  showActive(dlg);
  edit(dlg, "edtDBLogin")->setFocus();
  // Return in a field moves focus to the next field instead of triggering Save, so nothing is
  // saved and the dialog stays open.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit(dlg, "edtDBLogin"), &enter);
  EXPECT_EQ(QApplication::focusWidget(), edit(dlg, "edtDBPassword"));
  EXPECT_TRUE(saved.empty());
  EXPECT_TRUE(dlg.isVisible());
}
