// Database scripts: splitting, creating a database from them, upgrading an older one.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>

#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "support/DbFixture.h"
#include "util/PeriodCodes.h"

using namespace tvx;

TEST(ScriptSplit, TerminatorsCommentsAndStrings) {
  const QString script =
      "SET SQL DIALECT 3;\nSET NAMES UTF8;\n"
      "-- a comment; with a terminator\n"
      "create table A (S varchar(10) default ';');\n"
      "/* block ; comment */ insert into A values ('it''s; fine');\n"
      "COMMIT;\n"
      "SET TERM ^ ;\n"
      "create procedure P as begin insert into A values ('x'); end^\n"
      "SET TERM ; ^\n"
      "commit work;\n";
  const auto st = fb::splitScript(script);
  ASSERT_EQ(st.size(), 5);
  EXPECT_EQ(st[0].text, "create table A (S varchar(10) default ';')");
  EXPECT_EQ(st[0].line, 4);
  EXPECT_EQ(st[1].text, "insert into A values ('it''s; fine')");
  EXPECT_EQ(st[1].line, 5);
  EXPECT_EQ(st[2].kind, fb::ScriptStatement::Commit);
  EXPECT_EQ(st[3].text, "create procedure P as begin insert into A values ('x'); end");
  EXPECT_EQ(st[4].kind, fb::ScriptStatement::Commit);
}

TEST(ScriptSplit, RefusesWhatItCannotRun) {
  EXPECT_THROW(fb::splitScript("create table A (I integer)"), fb::Error);      // no terminator
  EXPECT_THROW(fb::splitScript("SET AUTODDL OFF;\n"), fb::Error);            // isql command
  EXPECT_THROW(fb::splitScript("SET SQL DIALECT 1;\n"), fb::Error);
}

TEST(Schema, NewDatabaseHoldsEverythingTheProgramNeedsOnDayOne) {
  test::TestDatabase db;
  fb::Attachment att;
  att.attach(db.params());
  EXPECT_EQ(schemaVersion(att), latestSchemaVersion());
  EXPECT_GE(latestSchemaVersion(), 3);

  fb::Transaction tr(att, true);
  fb::Statement cur(tr, "select CUR_ID from CURRENCIES");
  cur.execute();
  EXPECT_EQ(cur.field(0).toInt(), 643);

  const int year = QDate::currentDate().year();
  fb::Statement per(tr, "select PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE from PERIODS order by PER_ID");
  per.open();
  int month = 0;
  while (per.next()) {
    ++month;
    const int code = periods::codeOf(year, month);
    EXPECT_EQ(per.field("PER_ID").toInt(), code);
    EXPECT_EQ(per.field("PER_SHOT_NAME").toString(), periods::shortName(code));
    EXPECT_EQ(per.field("PER_NAME").toString(), periods::longName(code));
    EXPECT_EQ(per.field("PER_FIRST_DATE").toDate(), periods::firstDate(code));
    EXPECT_EQ(per.field("PER_LAST_DATE").toDate(), periods::lastDate(code));
  }
  EXPECT_EQ(month, 12);

  // Customer numbers must compare exactly: no CHAR column anywhere in the program's tables.
  fb::Statement chars(tr,
                      "select count(*) from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                      "join RDB$RELATIONS R on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                      "where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and F.RDB$FIELD_TYPE = 14");
  chars.execute();
  EXPECT_EQ(chars.field(0).toInt(), 0);
}

TEST(Schema, UpgradeRunsOnlyTheMissingScripts) {
  test::TestDatabase db;
  test::execSql(db.path(), {"delete from DB_VERSION where VER_NUMBER > 1"});
  fb::Attachment att;
  att.attach(db.params());
  ASSERT_EQ(schemaVersion(att), 1);
  // every script above version 1 runs (the numbers need not follow each other)
  const auto scripts = bundledScripts();
  EXPECT_EQ(upgradeDatabase(att).scripts,
            std::count_if(scripts.begin(), scripts.end(), [](const auto& s) { return s.number > 1; }));
  EXPECT_EQ(schemaVersion(att), latestSchemaVersion());
  EXPECT_FALSE(upgradePending(att));
  EXPECT_FALSE(upgradeDatabase(att).changed());
}

TEST(Schema, UpgradeRunsAScriptWithALowerNumberThanTheNewestRun) {
  // a script that came with a later program, numbered below one the database already ran
  test::TestDatabase db;
  const auto scripts = bundledScripts();
  ASSERT_GE(scripts.size(), 3u);
  const int middle = scripts[scripts.size() / 2].number;
  test::execSql(db.path(), {QStringLiteral("delete from DB_VERSION where VER_NUMBER = %1").arg(middle)});
  fb::Attachment att;
  att.attach(db.params());
  EXPECT_EQ(upgradeDatabase(att).scripts, 1);
  EXPECT_FALSE(upgradeDatabase(att).changed());
}

TEST(Schema, CreateRefusesAnExistingFileAndLeavesNothingOnFailure) {
  test::TestDatabase db;
  EXPECT_THROW(createDatabase(db.params()), fb::Error);
  fb::ConnectParams p = db.params();
  p.database = db.dir() + "/no/such/folder/x.fdb";
  EXPECT_THROW(createDatabase(p), fb::Error);
  EXPECT_FALSE(QFile::exists(p.database));
}
