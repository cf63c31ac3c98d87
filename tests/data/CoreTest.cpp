// The core against a real database: connecting and its failures, Settings.ini, the office
// settings, the reading rule, customer look-ups and periods.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/OfficeFixture.h"
#include "util/PeriodCodes.h"

using namespace tvx;
using namespace tvx::test;

namespace {

// The caption of every start-up failure message. ConnectFailureTest checks it.
const QString kInit = QStringLiteral("Инициализация");

class CoreTest : public ::testing::Test, public OfficeFixture {};

// Opens its own attachment as SYSDBA, so the count sees only what is committed, whatever the
// office's transactions hold. It returns the first field after execute, so the SQL must yield a
// single row, as count(*) does.
int countRows(const QString& db, const QString& sql) {
  fb::Attachment att;
  fb::ConnectParams p;
  p.database = db;
  p.user = "SYSDBA";
  p.password = "masterkey";
  att.attach(p);
  fb::Transaction tr(att, true);
  fb::Statement q(tr, sql);
  q.execute();
  return int(q.field(0).toInt());
}

// A started office with the fixture's settings. Markups are compared as units at four decimals, so
// 12500 means 1.2500.
TEST_F(CoreTest, ConnectLoadsSettingsAndOpensLists) {
  Office& d = connectedOffice();
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_FALSE(d.core.initError);
  EXPECT_EQ(d.core.curOC, "TST01");
  EXPECT_EQ(d.core.settings.mainStoreId, "0000001");
  EXPECT_EQ(d.core.settings.markupSale.rescaled(4).units(), 12500);
  EXPECT_EQ(d.core.settings.markupRetail.rescaled(4).units(), 11000);
  EXPECT_EQ(d.core.settings.markupRegion.rescaled(4).units(), 10500);
  EXPECT_EQ(d.core.settings.deductInterest.rescaled(4).units(), 1300);
  EXPECT_EQ(d.core.settings.idLength, 7);
  EXPECT_EQ(d.core.settings.idLeadChar, QChar('0'));
  EXPECT_EQ(d.core.curSupplier, "0000001");
  EXPECT_EQ(d.core.curGrantee, "0000001");
  EXPECT_TRUE(d.participants.oneStoreMode() && d.participants.oneDistrMode() && d.bonuses.bonusFilter);
  EXPECT_EQ(d.core.curPage, 10);
  // The current period is the code of today's date, and the period list holds the fixture's twelve
  // months.
  EXPECT_EQ(d.core.curPeriod, periods::codeOf(QDate::currentDate()));
  EXPECT_TRUE(d.core.periodList().isOpen());
  EXPECT_EQ(d.core.periodList().recordCount(), 12);
  EXPECT_TRUE(d.core.currencyList().locate("CUR_ID", 643));
  EXPECT_TRUE(d.participants.storeNumberList().isOpen() && d.participants.distrNumberList().isOpen() && d.participants.custNumberList().isOpen());
  // the viewing transaction is read-only; the editing one is idle between operations
  EXPECT_TRUE(d.core.viewTransaction().readOnly());
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

// Each start-up failure shows exactly one message under "Инициализация" and leaves InitError set.
struct ConnectFailure {
  // Also the gtest parameter name, given by the lambda at the end of the instantiation. It must be
  // unique and a valid identifier.
  const char* name;
  // Runs before makeOffice. It prepares files, queued dialog answers or database rows for the
  // start-up to meet.
  std::function<void(OfficeFixture&)> arrange;
  // The whole expected message, except for kConnectionError. There only the prefix is checked,
  // because the server's reason follows it.
  QString text;
};

const QString kConnectionError = QStringLiteral("Ошибка связи с базой данных!");

class ConnectFailureTest : public ::testing::TestWithParam<ConnectFailure>, public OfficeFixture {};

// connect() must fail with exactly one information message. The server's wording varies, so a
// connection error is matched by its prefix and the database name.
TEST_P(ConnectFailureTest, ShowsItsMessageAndFails) {
  GetParam().arrange(*this);
  Office& d = makeOffice();
  EXPECT_FALSE(d.core.connect());
  EXPECT_TRUE(d.core.initError);
  ASSERT_EQ(seam.messages.size(), 1u) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.messages[0].caption, kInit);
  const QString& text = seam.messages[0].text;
  if (GetParam().text == kConnectionError) {
    // the server's reason follows on a line of its own
    EXPECT_TRUE(text.startsWith(kConnectionError + "\r")) << text.toStdString();
    EXPECT_TRUE(text.contains("missing.fdb")) << text.toStdString();
  } else {
    EXPECT_EQ(text, GetParam().text);
  }
  EXPECT_EQ(seam.messages[0].buttons, kMsgInfo);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnectFailureTest,
    ::testing::Values(
        ConnectFailure{"NoSettingsFileAndDialogCancelled",
                       [](OfficeFixture& f) { f.seam.mainSettingsDialogs.push_back(std::nullopt); },
                       "Файл с настройками не создан!"},
        ConnectFailure{"SettingsFileUnreadable",
                       [](OfficeFixture& f) { QDir(f.dataDir.path()).mkdir("Settings.ini"); },
                       "Ошибка импортирования настроек!"},
        ConnectFailure{"OperatorCodeTooLong",
                       [](OfficeFixture& f) {
                         // An operator code of seven characters is refused when the settings file
                         // is read.
                         f.writeSettingsIni("ABCDEFG");
                         f.storeOfficeSettings();
                       },
                       "Ошибка импортирования настроек!"},
        ConnectFailure{"DatabaseUnreachable",
                       [](OfficeFixture& f) {
                         // A path into the data folder that names a database file that does not
                         // exist.
                         f.writeSettingsIniText("DataBaseName=" + f.dataDir.path().toUtf8() +
                                                "/missing.fdb\r\nDBLogin=SYSDBA\r\nDBPassword=x\r\nCurOC=A\r\n");
                       },
                       "Ошибка связи с базой данных!"},
        ConnectFailure{"AdditionalSettingsMissingAndDialogCancelled",
                       [](OfficeFixture& f) {
                         // The settings file is valid, but the office settings are absent. The
                         // additional-settings dialog is answered with a cancel.
                         f.writeSettingsIni();
                         f.seam.settingsDialogs.push_back(std::nullopt);
                       },
                       "Вы не указали дополнительные настройки!\rБез них нормальная работа программы не возможна."},
        ConnectFailure{"NumberLengthAboveTen",
                       [](OfficeFixture& f) {
                         f.writeSettingsIni();
                         f.storeOfficeSettings();
                         // Stores ID_Length as 11, one above the ten allowed.
                         execSql(f.db.path(), {"execute procedure SP_I_U_SETTING('ID_Length', 11, null, null, null, "
                                               "null, null, 1, 1)"});
                       },
                       "Ошибка импортирования настроек!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings procedure is replaced by one that divides by zero. Reading the settings then fails,
// and connect must report a connection error with the server's reason. It must not take the
// failure for absent settings and open the first-run dialog.
TEST_F(CoreTest, SettingsReadErrorAtStartIsAConnectionErrorNotAFirstRun) {
  writeSettingsIni();
  storeOfficeSettings();
  // the settings procedure fails on the server
  execSql(db.path(), {"create or alter procedure SP_GET_SETTING (IP_PAR_NAME varchar(50), IP_PAR_TYPE integer, "
                      "IP_IGNORE_TYPE integer) returns (OP_PAR_INT_VALUE integer, OP_PAR_FLT_VALUE double precision, "
                      "OP_PAR_DATE_VALUE date, OP_PAR_TIME_VALUE time, OP_PAR_CHAR_VALUE varchar(10), "
                      "OP_PAR_STR_VALUE varchar(500)) as begin OP_PAR_INT_VALUE = 1 / 0; suspend; end"});
  Office& d = makeOffice();
  EXPECT_FALSE(d.core.connect());
  EXPECT_TRUE(seam.settingsModes.empty());  // the office's settings were not offered for overwriting
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Ошибка связи с базой данных!\r")) << seam.messages[0].text.toStdString();
  EXPECT_TRUE(seam.messages[0].text.contains("divide by zero", Qt::CaseInsensitive)) << seam.messages[0].text.toStdString();
}

TEST_F(CoreTest, CurrencyNamesComeFromTheOpenList) {
  Office& d = connectedOffice();
  EXPECT_EQ(d.core.currencyName(643), "Российский рубль");
  EXPECT_EQ(d.core.currencyName(840), "");
  EXPECT_EQ(d.core.currencyName(fb::Value()), "");
}

// chooseDataDir(program folder, override). A non-empty override wins and is created. Otherwise the
// folder is Data beside the program. If that cannot be made, or the program sits in /usr/bin or
// /usr/local/bin, it is Tovarix/Data under XDG_DATA_HOME.
TEST(DataFolder, OverrideThenProgramFolderThenUserFolder) {
  QTemporaryDir tmp;
  EXPECT_EQ(chooseDataDir(tmp.path(), tmp.path() + "/mine"), tmp.path() + "/mine");
  EXPECT_TRUE(QFileInfo(tmp.path() + "/mine").isDir());
  EXPECT_EQ(chooseDataDir(tmp.path(), ""), tmp.path() + "/Data");
  // a program folder where no Data folder can be made
  QFile blocker(tmp.path() + "/prog");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The variable is process-wide, so it is saved here and restored at the end for the tests that
  // follow.
  const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (tmp.path() + "/xdg").toUtf8());
  EXPECT_EQ(chooseDataDir(tmp.path() + "/prog", ""), tmp.path() + "/xdg/Tovarix/Data");
  // installed from the package: the user's folder, even for root, who could write /usr/bin/Data
  EXPECT_EQ(chooseDataDir("/usr/bin", ""), tmp.path() + "/xdg/Tovarix/Data");
  EXPECT_EQ(chooseDataDir("/usr/local/bin/", ""), tmp.path() + "/xdg/Tovarix/Data");
  // The package cases must choose the user's folder without creating anything under /usr/bin.
  EXPECT_FALSE(QFileInfo::exists("/usr/bin/Data"));
  if (oldXdg.isEmpty()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldXdg);
}

// Keys match in any case and in any order. The first DataBaseName line wins over a later one. A
// value may itself contain '='. A missing CurOC leaves the operator code empty.
TEST_F(CoreTest, SettingsFileKeysIgnoreCaseAndOrderAndMissingOperatorIsEmpty) {
  storeOfficeSettings();
  writeSettingsIniText("dbpassword=masterkey\r\nDATABASENAME=" + db.path().toUtf8() +
                       "\r\nDataBaseName=/not/this/one.fdb\r\nDbLogin=SYSDBA\r\nOther=x=y\r\n");
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(d.core.dataBaseName, db.path());  // the first matching line wins
  EXPECT_EQ(d.core.curOC, "");
}

// "portable" in any case maps to StoreData.gdb in the data folder. Any other name, such as a
// server path, passes through unchanged.
TEST_F(CoreTest, PortableInAnyCaseUsesTheDataFolder) {
  Office& d = makeOffice();
  d.core.dataBaseName = "PorTable";
  EXPECT_EQ(d.core.databasePath(), d.core.dataDir + "/StoreData.gdb");
  d.core.dataBaseName = "server:/srv/x.fdb";
  EXPECT_EQ(d.core.databasePath(), "server:/srv/x.fdb");
}

// The first run queues answers for both dialogs. Each dialog records mode 0. The file is then
// written with CRLF lines in a fixed key order, readable by the owner only.
TEST_F(CoreTest, FirstRunWritesSettingsFileCreatesPortableDatabaseAndStoresOfficeSettings) {
  seam.mainSettingsDialogs.push_back(MainSettingsValues{"portable", "SYSDBA", "quartzbox", "SJ9878"});
  DbSettingsValues office;
  office.mainStoreId = "0000001";
  office.idLength = 5;
  office.idLeadChar = QChar('9');
  seam.settingsDialogs.push_back(office);

  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
  EXPECT_EQ(seam.mainSettingsModes, std::vector<int>{0});
  EXPECT_EQ(seam.settingsModes, std::vector<int>{0});
  // the additional-settings dialog opened with the first-run defaults
  EXPECT_EQ(seam.settingsShown.at(0), DbSettingsValues());
  EXPECT_TRUE(seam.messages.empty());

  QFile ini(d.core.settingsFilePath());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), QByteArray("DataBaseName=portable\r\nDBLogin=SYSDBA\r\nDBPassword=quartzbox\r\nCurOC=SJ9878\r\n"));
  EXPECT_EQ(QFileInfo(ini).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_TRUE(QFileInfo::exists(d.core.dataDir + "/StoreData.gdb"));

  // what was saved is what the next start reads
  EXPECT_EQ(d.core.getSettingStr("Main_Store_ID"), "0000001");
  EXPECT_EQ(d.core.getSettingInt("ID_Length"), 5);
  EXPECT_EQ(d.core.getSettingChar("ID_Lead_Char"), QChar('9'));
  // The region markup was left at its DbSettingsValues default in the dialog answer, and it is
  // stored like the rest.
  EXPECT_EQ(d.core.getSettingFloat("Markup_Region").units(), 10500);
  EXPECT_EQ(d.core.settings, office);
}

// A folder named Settings.ini stands where the file would go, so the write fails. The call returns
// false after one message.
TEST_F(CoreTest, MainSettingsWriteFailureIsReportedAndNothingIsClaimed) {
  Office& d = makeOffice();
  // a folder in the way of the file makes the write fail
  QDir(d.core.dataDir).mkdir("Settings.ini");
  seam.mainSettingsDialogs.push_back(MainSettingsValues{"portable", "SYSDBA", "quartzbox", "SJ9878"});
  EXPECT_FALSE(d.core.editMainSettings(1));
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_TRUE(seam.messages[0].text.startsWith("Не удалось записать файл с настройками!"));
}

// The defaults are 0, zero units, an empty string and a null character. After disconnect each
// reader fails quietly to its default.
TEST_F(CoreTest, SettingReadersGiveTheirDefaultsWhenAbsentOrOdd) {
  Office& d = connectedOffice();
  EXPECT_EQ(d.core.getSettingInt("No_Such"), 0);
  EXPECT_EQ(d.core.getSettingFloat("No_Such").units(), 0);
  EXPECT_EQ(d.core.getSettingStr("No_Such"), "");
  EXPECT_TRUE(d.core.getSettingChar("No_Such").isNull());
  execSql(db.path(), {"execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '00', null, 1, 1)"});
  EXPECT_TRUE(d.core.getSettingChar("ID_Lead_Char").isNull());  // two characters read as code 0
  EXPECT_EQ(d.core.getSettingFloat("Deduct_Interest").units(), 1300);

  d.core.disconnect();  // a failing call returns the default and shows nothing
  EXPECT_EQ(d.core.getSettingStr("Main_Store_ID"), "");
  EXPECT_EQ(d.core.getSettingInt("ID_Length"), 0);
  EXPECT_TRUE(seam.messages.empty());
}

// editSettings writes the settings in one transaction. Another attachment holds an uncommitted
// write of Deduct_Interest, so that write waits and then conflicts. The whole save is rolled back,
// including Main_Store_ID, and core.settings keeps its old values. Once the lock is gone, the same
// values save.
TEST_F(CoreTest, SettingsAreWrittenAllOrNothing) {
  Office& d = connectedOffice();
  const DbSettingsValues before = d.core.settings;
  DbSettingsValues changed = before;
  changed.mainStoreId = "0000002";
  changed.markupSale = Decimal::fromUnits(20000, 4);
  changed.deductInterest = Decimal::fromUnits(5000, 4);
  changed.idLength = 8;

  // Another workstation holds the deduction setting locked: the fifth write waits, then conflicts.
  fb::Attachment other;
  other.attach(db.params());
  fb::Transaction lock(other);
  lock.start();
  // Left uncommitted until lock.rollback(), so the row stays locked for the office's attempt.
  fb::Statement(lock, "execute procedure SP_I_U_SETTING('Deduct_Interest', null, 0.5, null, null, null, null, 1, 1)").execute();

  seam.settingsDialogs.push_back(changed);
  EXPECT_FALSE(d.core.editSettings(1));
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "Изменение дополнительных настроек программы");
  // a lock of another workstation is said as such, not as a fault to restart for
  EXPECT_EQ(seam.messages[0].text,
            "Произошла ошибка, изменения не сохранены!\rТе же остатки или тот же документ сейчас изменяются на другом "
            "рабочем месте.\rПопробуйте еще раз через несколько секунд.");
  EXPECT_EQ(d.core.settings, before);
  lock.rollback();
  EXPECT_EQ(d.core.getSettingStr("Main_Store_ID"), "0000001");  // the first write was undone too
  EXPECT_EQ(d.core.getSettingFloat("Markup_Sale").units(), 12500);

  seam.messages.clear();
  seam.settingsDialogs.push_back(changed);
  EXPECT_TRUE(d.core.editSettings(1));
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(d.core.settings, changed);
  EXPECT_EQ(d.core.getSettingStr("Main_Store_ID"), "0000002");
  EXPECT_EQ(d.core.getSettingInt("ID_Length"), 8);
}

// Inside an EditTransaction, look-ups join the operation's transaction. A look-up that fails, here
// on a number longer than the column, returns its default and does not roll back the transaction.
// The inserted period is therefore still committed.
TEST_F(CoreTest, ReadingCallsJoinAnActiveTransactionAndNeverRollItBack) {
  Office& d = connectedOffice();
  addStore("0000001", "Склад на Ленина");
  {
    EditTransaction tr(d.core);
    d.core.procedure()->prepare("SP_INSERT_PERIOD");
    d.core.procedure()->set("IP_PER_ID", periods::codeOf(2090, 1));
    d.core.procedure()->set("IP_PER_SHOT_NAME", "01.2090");
    d.core.procedure()->set("IP_PER_NAME", "Январь 2090 г.");
    d.core.procedure()->set("IP_PER_FIRST_DATE", QDate(2090, 1, 1));
    d.core.procedure()->set("IP_PER_LAST_DATE", QDate(2090, 1, 31));
    d.core.procedure()->execute();
    EXPECT_EQ(d.participants.custGetName("0000001"), "Склад на Ленина");
    EXPECT_TRUE(d.core.editTransaction().isActive());
    // a failing look-up (a number too long for the column) gives its default...
    EXPECT_EQ(d.participants.custGetName("123456789012345"), "");
    // ...and leaves the operation's transaction and its work alone
    EXPECT_TRUE(d.core.editTransaction().isActive());
    tr.commit();
  }
  // Checked through a separate attachment, so only a committed row counts. The codes here fit
  // year*12+month: 2090*12+1 = 25081.
  EXPECT_EQ(countRows(db.path(), "select count(*) from PERIODS where PER_ID = 25081"), 1);
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

// An unknown number reads as "Данные отсутствуют". custExists compares exactly, so a trailing
// space misses and an empty number never exists. No look-up leaves the editing transaction open.
TEST_F(CoreTest, CustomerLookups) {
  Office& d = connectedOffice();
  addStore("0000001", "Склад на Ленина");
  EXPECT_EQ(d.participants.custGetName("0000001"), "Склад на Ленина");
  EXPECT_EQ(d.participants.custGetName("0000099"), "Данные отсутствуют");
  EXPECT_TRUE(d.participants.custExists("0000001"));
  EXPECT_FALSE(d.participants.custExists("0000099"));
  EXPECT_FALSE(d.participants.custExists(""));           // an empty number never exists
  EXPECT_FALSE(d.participants.custExists("0000001 "));   // exact comparison
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

struct NormalizeCase {
  int length;
  QChar lead;
  QString in, out;
};
class NormalizeIdTest : public ::testing::TestWithParam<NormalizeCase>, public OfficeFixture {};
// normalizeID pads on the left with the lead character up to idLength, so 1 with length 5 and '9'
// becomes 99991. Longer input is kept whole. Empty input becomes all lead characters. Length 0 or
// a null lead character leaves the input as it is.
TEST_P(NormalizeIdTest, PadsToTheConfiguredLength) {
  Office& d = makeOffice();
  d.core.settings.idLength = GetParam().length;
  d.core.settings.idLeadChar = GetParam().lead;
  EXPECT_EQ(d.core.normalizeID(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Table, NormalizeIdTest,
                         ::testing::Values(NormalizeCase{7, '0', "123", "0000123"},
                                           NormalizeCase{7, '0', "1234567", "1234567"},
                                           NormalizeCase{7, '0', "123456789", "123456789"},
                                           NormalizeCase{7, '0', "", "0000000"},
                                           NormalizeCase{5, '9', "1", "99991"},
                                           NormalizeCase{0, '0', "12", "12"},
                                           NormalizeCase{7, QChar(), "123", "123"}));  // no lead character: no NULs

// The fixture's periods end in December of this year. After a Yes, twelve months are added and the
// list is re-opened with 24 rows. Under year*12+month, December's code plus one is January of the
// next year.
TEST_F(CoreTest, AddYearAfterDecemberStartsInJanuary) {
  Office& d = connectedOffice();
  const int year = QDate::currentDate().year();
  const int last = periods::codeOf(year, 12);
  ASSERT_EQ(d.core.getLastPeriod(), last);
  seam.answers = {mrYes};
  EXPECT_TRUE(d.core.periodAddYear());
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Добавление года в периоды");
  EXPECT_EQ(seam.messages[0].text,
            "Последний период: " + periods::longName(last) + "\rДобавить год в таблицу \"Периоды\"?");
  EXPECT_EQ(seam.messages[0].buttons, kMsgQuestion);
  EXPECT_EQ(seam.messages[1].text, "Один год успешно добавлен в таблицу \"Периоды\"!");
  EXPECT_EQ(d.core.getLastPeriod(), periods::codeOf(year + 1, 12));
  // the list was re-opened: new names are known and the first new month follows December
  EXPECT_EQ(d.core.periodList().recordCount(), 24);
  EXPECT_EQ(d.core.periodName(last + 1), periods::longName(periods::codeOf(year + 1, 1)));
  EXPECT_EQ(d.core.periodName(last + 1, true), QString("01.%1").arg(year + 1));
}

TEST_F(CoreTest, AddYearFromFebruaryEndsInALeapFebruary) {
  writeSettingsIni();
  storeOfficeSettings();
  // The table is cut to one row, Feb 2026 (2026*12+2 = 24314). The update then turns that row into
  // Feb 2027, code 24326.
  execSql(db.path(), {"delete from PERIODS",
                      "insert into PERIODS values (24314, '02.2026', 'Февраль 2026 г.', '2026-02-01', '2026-02-28')"});
  // February 2027 is the last period
  execSql(db.path(), {"update PERIODS set PER_ID = 24326, PER_SHOT_NAME = '02.2027', PER_NAME = 'Февраль 2027 г.'"});
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  seam.answers = {mrYes};
  // The added year runs from March 2027 through February 2028, twelve rows. Its last month, code
  // 24338, ends on 29 February because 2028 is a leap year.
  ASSERT_TRUE(d.core.periodAddYear());
  fb::Attachment att;
  att.attach(db.params());
  fb::Transaction tr(att, true);
  fb::Statement q(tr, "select PER_ID, PER_SHOT_NAME, PER_LAST_DATE from PERIODS where PER_ID > 24326 order by PER_ID");
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.field(1).toString(), "03.2027");
  int n = 1;
  while (q.next()) ++n;
  EXPECT_EQ(n, 12);
  fb::Statement feb(tr, "select PER_LAST_DATE from PERIODS where PER_ID = 24338");
  feb.execute();
  EXPECT_EQ(feb.field(0).toDate(), QDate(2028, 2, 29));
}

// No and Cancel each return false after showing only the question, two messages in all. Then
// another attachment's uncommitted insert of June next year makes the sixth insert conflict. The
// whole year is rolled back with no message beyond the question, and the table keeps its twelve
// rows.
TEST_F(CoreTest, AddYearRefusedOrFailingAddsNothingAndSaysNothing) {
  Office& d = connectedOffice();
  const int year = QDate::currentDate().year();
  // answered No
  seam.answers = {mrNo};
  EXPECT_FALSE(d.core.periodAddYear());
  // closed by the close box
  seam.answers = {mrCancel};
  EXPECT_FALSE(d.core.periodAddYear());
  EXPECT_EQ(seam.messages.size(), 2u);
  // Another workstation is adding June of next year at this moment: the sixth insert waits and conflicts,
  // and the whole year is rolled back, silently.
  fb::Attachment other;
  other.attach(db.params());
  fb::Transaction busy(other);
  busy.start();
  fb::Statement ins(busy, "insert into PERIODS values (:ID, 'x', 'x', null, null)");
  ins.setParam("ID", periods::codeOf(year + 1, 6));
  ins.execute();
  seam.messages.clear();
  seam.answers = {mrYes};
  EXPECT_FALSE(d.core.periodAddYear());
  EXPECT_EQ(seam.messages.size(), 1u);  // only the question
  busy.rollback();
  EXPECT_EQ(countRows(db.path(), "select count(*) from PERIODS"), 12);
  EXPECT_FALSE(d.core.editTransaction().isActive());
}

// With no periods the last code is 0. The question is still shown, but nothing is inserted and the
// call returns false.
TEST_F(CoreTest, AddYearOnAnEmptyTableAddsNothing) {
  writeSettingsIni();
  storeOfficeSettings();
  execSql(db.path(), {"delete from PERIODS"});
  Office& d = makeOffice();
  ASSERT_TRUE(d.core.connect());
  EXPECT_EQ(d.core.getLastPeriod(), 0);
  seam.answers = {mrYes};
  EXPECT_FALSE(d.core.periodAddYear());
  EXPECT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(countRows(db.path(), "select count(*) from PERIODS"), 0);
}

// selectPeriod offers all twelve periods in ascending codes with long names and returns the chosen
// code. Outside an operation it leaves no transaction open. Inside an EditTransaction it leaves
// that transaction active, and a choice of 0 returns 0.
TEST_F(CoreTest, SelectPeriodOffersEveryPeriodAndRollsBackOnlyWhatItStarted) {
  Office& d = connectedOffice();
  seam.periodChoices = {periods::codeOf(QDate::currentDate().year(), 3)};
  EXPECT_EQ(d.core.selectPeriod(), periods::codeOf(QDate::currentDate().year(), 3));
  ASSERT_EQ(seam.periodListsShown.size(), 1u);
  const auto& list = seam.periodListsShown[0];
  ASSERT_EQ(list.size(), 12);
  EXPECT_EQ(list[0].name, periods::longName(list[0].id));
  EXPECT_LT(list[0].id, list[11].id);
  EXPECT_FALSE(d.core.editTransaction().isActive());

  // called inside an operation, the operation's transaction survives
  EditTransaction tr(d.core);
  seam.periodChoices = {0};
  EXPECT_EQ(d.core.selectPeriod(), 0);
  EXPECT_TRUE(d.core.editTransaction().isActive());
}

// A code moves the list to that row. Code 0 keeps the current row. A code not in the list moves to
// the first row, January. periodName of an absent code is empty.
TEST_F(CoreTest, PeriodsRefreshPositionsOnTheCodeOrTheFirstRow) {
  Office& d = connectedOffice();
  const int year = QDate::currentDate().year();
  d.core.periodsRefresh(periods::codeOf(year, 5));
  EXPECT_EQ(d.core.periodList().field("PER_ID").toInt(), periods::codeOf(year, 5));
  d.core.periodsRefresh(0);  // the current row
  EXPECT_EQ(d.core.periodList().field("PER_ID").toInt(), periods::codeOf(year, 5));
  d.core.periodsRefresh(12);  // absent
  EXPECT_EQ(d.core.periodList().field("PER_ID").toInt(), periods::codeOf(year, 1));
  EXPECT_EQ(d.core.periodName(12), "");
}

}  // namespace
