// Database scripts: splitting, creating a database from them, upgrading an older one.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QRegularExpression>

#include "data/DbSchema.h"
#include "data/fb/ScriptRunner.h"
#include "support/DbFixture.h"
#include "util/PeriodCodes.h"

using namespace tvx;

// The dialect and NAMES settings, the comments and the terminators never become statements; a
// COMMIT in either spelling becomes a Commit-kind entry, which leaves five entries.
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
  // Between SET TERM ^ and SET TERM ; the inner semicolon stays in the procedure text; only the
  // final ^ ends the statement.
  EXPECT_EQ(st[3].text, "create procedure P as begin insert into A values ('x'); end");
  EXPECT_EQ(st[4].kind, fb::ScriptStatement::Commit);
}

TEST(ScriptSplit, RefusesWhatItCannotRun) {
  // Each of these inputs throws fb::Error instead of being passed over: text left without a
  // terminator, an isql-only SET command and a dialect other than 3.
  EXPECT_THROW(fb::splitScript("create table A (I integer)"), fb::Error);      // no terminator
  EXPECT_THROW(fb::splitScript("SET AUTODDL OFF;\n"), fb::Error);            // isql command
  EXPECT_THROW(fb::splitScript("SET SQL DIALECT 1;\n"), fb::Error);
}

// A fresh TestDatabase is already at the latest schema version, with a currency 643 row and twelve
// periods for the current year.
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
    // month is counted before codeOf, so the rows ordered by PER_ID must match months 1 to 12 in
    // turn, and the count after the loop proves no row is missing.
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
  // Deleting the version rows makes the database look as though only script 1 ran, while its
  // tables stay as they are.
  test::execSql(db.path(), {"delete from DB_VERSION where VER_NUMBER > 1"});
  fb::Attachment att;
  att.attach(db.params());
  ASSERT_EQ(schemaVersion(att), 1);
  // every script above version 1 runs (the numbers need not follow each other)
  const auto scripts = bundledScripts();
  // The expected count comes from the bundled list and not from the latest number minus one.
  EXPECT_EQ(upgradeDatabase(att).scripts,
            std::count_if(scripts.begin(), scripts.end(), [](const auto& s) { return s.number > 1; }));
  EXPECT_EQ(schemaVersion(att), latestSchemaVersion());
  EXPECT_FALSE(upgradePending(att));
  // A second upgrade right after the first must change nothing.
  EXPECT_FALSE(upgradeDatabase(att).changed());
}

TEST(Schema, UpgradeRunsAScriptWithALowerNumberThanTheNewestRun) {
  // a script that came with a later program, numbered below one the database already ran
  test::TestDatabase db;
  const auto scripts = bundledScripts();
  ASSERT_GE(scripts.size(), 3u);
  // Deleting the version row of a middle script leaves higher-numbered rows in place; the upgrade
  // runs exactly that one script, so it checks each number and not just the highest.
  const int middle = scripts[scripts.size() / 2].number;
  test::execSql(db.path(), {QStringLiteral("delete from DB_VERSION where VER_NUMBER = %1").arg(middle)});
  fb::Attachment att;
  att.attach(db.params());
  EXPECT_EQ(upgradeDatabase(att).scripts, 1);
  EXPECT_FALSE(upgradeDatabase(att).changed());
}

TEST(Schema, CreateRefusesAnExistingFileAndLeavesNothingOnFailure) {
  test::TestDatabase db;
  // createDatabase throws when the file already exists, and when its folder does not exist,
  // leaving no file behind in the second case.
  EXPECT_THROW(createDatabase(db.params()), fb::Error);
  fb::ConnectParams p = db.params();
  p.database = db.dir() + "/no/such/folder/x.fdb";
  EXPECT_THROW(createDatabase(p), fb::Error);
  EXPECT_FALSE(QFile::exists(p.database));
}

// ------------------------------------------------------------------ the code files

TEST(SchemaCode, EveryObjectStandsOnceInTheCodeAndNoMigrationDefinesOne) {
  const auto code = bundledCode();  // refuses a duplicate or a statement that is not code
  // Matches by kind and name exactly as stored in the parsed code objects.
  auto has = [&](const char* kind, const char* name) {
    return std::any_of(code.begin(), code.end(), [&](const CodeObject& o) { return o.kind == kind && o.name == name; });
  };
  EXPECT_TRUE(has("PROCEDURE", "SP_SAVE_ORDER"));
  EXPECT_TRUE(has("FUNCTION", "FN_CUST_NAME"));
  EXPECT_TRUE(has("TRIGGER", "TBI_ORDERS"));
  EXPECT_TRUE(has("EXCEPTION", "E_ORDER_SENT"));
  // Any migration statement that creates, recreates or alters a procedure, function, trigger or
  // view fails the test, whatever its case, and the message names the script and the statement's
  // line.
  static const QRegularExpression definition(
      QStringLiteral("^(CREATE(\\s+OR\\s+ALTER)?|RECREATE|ALTER)\\s+(PROCEDURE|FUNCTION|TRIGGER|VIEW)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  for (const SchemaScript& s : bundledScripts())
    for (const fb::ScriptStatement& st : fb::splitScript(s.text))
      EXPECT_FALSE(definition.match(st.text).hasMatch()) << s.name.toStdString() << ", line " << st.line;
}

TEST(SchemaCode, ReadingRefusesWhatDoesNotBelongInTheCode) {
  const QString proc = "SET TERM ^ ;\nCREATE OR ALTER PROCEDURE P AS BEGIN END^\nSET TERM ; ^\n";
  struct Case {
    const char* what;
    QList<QPair<QString, QString>> files;
    const char* error;
  };
  const Case cases[] = {
      {"twice in two files", {{"a.sql", proc}, {"b.sql", proc.toLower()}}, "code/b.sql, line 2: PROCEDURE P is defined in code/a.sql"},
      {"a table", {{"a.sql", "CREATE TABLE T (I INTEGER);\n"}}, "code/a.sql, line 1"},
      {"without OR ALTER", {{"a.sql", "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\n"}}, "code/a.sql, line 2"},
      {"data", {{"a.sql", "INSERT INTO T VALUES (1);\n"}}, "code/a.sql, line 1"},
  };
  for (const Case& c : cases) {
    try {
      parseCode(c.files);
      // Reached only when parseCode throws nothing for an input it must refuse.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const fb::Error& e) {
      EXPECT_TRUE(e.text().startsWith(QLatin1String(c.error))) << c.what << ": " << e.text().toStdString();
    }
  }
}

TEST(SchemaCode, EmptyBodiesKeepTheHeaderWhateverItsTextsSay) {
  // The 'AS' inside the default string and the quoted "AS" output must not end the header; the
  // declare section and the body are dropped.
  const auto code = parseCode({{"a.sql",
                                "SET TERM ^ ;\n"
                                "create or alter procedure P (A varchar(10) default 'AS', B integer)\n"
                                "returns (\"AS\" integer) as declare X integer; begin X = 1; end^\n"
                                "CREATE OR ALTER FUNCTION F (X DOUBLE PRECISION) RETURNS DOUBLE PRECISION DETERMINISTIC\n"
                                "AS BEGIN RETURN X; END^\n"}});
  ASSERT_EQ(code.size(), 2);
  EXPECT_EQ(code[0].name, "P");
  // A procedure's stub keeps the header and ends in AS BEGIN END, while a function's stub returns
  // NULL so that it stays valid.
  EXPECT_EQ(code[0].stub,
            "create or alter procedure P (A varchar(10) default 'AS', B integer)\nreturns (\"AS\" integer) AS BEGIN END");
  EXPECT_EQ(code[1].stub, "CREATE OR ALTER FUNCTION F (X DOUBLE PRECISION) RETURNS DOUBLE PRECISION DETERMINISTIC\nAS BEGIN RETURN NULL; END");
  EXPECT_NE(code[0].checksum, code[1].checksum);
}

namespace {
// Opens its own attachment on each call and returns the first column of the single row as a count.
qint64 count(const QString& database, const QString& sql) {
  fb::Attachment att;
  att.attach({database, QStringLiteral("SYSDBA"), QStringLiteral("masterkey")});
  fb::Transaction tr(att, true);
  fb::Statement q(tr, sql);
  q.execute();
  return q.field(0).toInt();
}
}  // namespace

TEST(SchemaCode, ANewDatabaseRecordsItsCodeAndNeedsNoUpgrade) {
  test::TestDatabase db;
  const auto code = bundledCode();
  // DB_CODE holds one row for each bundled code object; SP_SAVE_ORDER's row also records its
  // checksum and its file, orders.sql.
  EXPECT_EQ(count(db.path(), "select count(*) from DB_CODE"), code.size());
  for (const CodeObject& o : code)
    if (o.name == QLatin1String("SP_SAVE_ORDER"))
      EXPECT_EQ(count(db.path(), QStringLiteral("select count(*) from DB_CODE where CODE_NAME = 'SP_SAVE_ORDER' and "
                                                "CODE_CHECKSUM = '%1' and CODE_FILE = 'orders.sql'")
                                     .arg(o.checksum)),
                1);
  fb::Attachment att;
  att.attach(db.params());
  EXPECT_FALSE(upgradePending(att));
  EXPECT_FALSE(upgradeDatabase(att).changed());
}

TEST(SchemaCode, ChangedCodeIsMadeAgainAndWhatTheCodeNoLongerHasGoes) {
  test::TestDatabase db;
  // An older text: SP_GET_CUST_NAME with another parameter list, called so by SP_EXISTS_CUSTOMER,
  // so the two can only change with the caller let go of first.
  test::execSql(db.path(), {"create or alter procedure SP_GET_CUST_NAME (IP_CUST_ID varchar(10), IP_OLD integer) "
                            "returns (OP_CUST_NAME varchar(150)) as begin OP_CUST_NAME = 'old'; end"});
  test::execSql(db.path(), {"create or alter procedure SP_EXISTS_CUSTOMER (IP_CUST_ID varchar(10)) returns (OP_EXISTS varchar(10)) "
                            "as declare N varchar(150); begin "
                            "execute procedure SP_GET_CUST_NAME(IP_CUST_ID, 1) returning_values N; OP_EXISTS = N; end"});
  // a procedure and an exception the code had once, and a procedure of the office's own
  test::execSql(db.path(), {"create procedure SP_RETIRED as begin end", "create exception E_RETIRED 'gone'",
                            "create procedure SP_OFFICE_OWN as begin end"});
  // The 'older' checksums mark both procedures as changed; SP_RETIRED and E_RETIRED are listed in
  // DB_CODE but are no longer in the code; SP_OFFICE_OWN has no DB_CODE row at all.
  test::execSql(db.path(),
                {"update DB_CODE set CODE_CHECKSUM = 'older' where CODE_NAME in ('SP_GET_CUST_NAME', 'SP_EXISTS_CUSTOMER')",
                 "insert into DB_CODE (CODE_KIND, CODE_NAME, CODE_FILE, CODE_CHECKSUM) values ('PROCEDURE', 'SP_RETIRED', 'old.sql', 'x')",
                 "insert into DB_CODE (CODE_KIND, CODE_NAME, CODE_FILE, CODE_CHECKSUM) values ('EXCEPTION', 'E_RETIRED', 'old.sql', 'x')"});
  {
    fb::Attachment att;
    att.attach(db.params());
    ASSERT_TRUE(upgradePending(att));
    const UpgradeResult r = upgradeDatabase(att);
    // Only code objects are remade; no numbered script is pending.
    EXPECT_EQ(r.scripts, 0);
    EXPECT_GT(r.codeObjects, 0);
    EXPECT_FALSE(upgradePending(att));
  }
  // Two parameters show that the bundled text replaced the three-parameter one.
  EXPECT_EQ(count(db.path(), "select count(*) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = 'SP_GET_CUST_NAME'"), 2);
  EXPECT_EQ(count(db.path(), "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SP_RETIRED'"), 0);
  EXPECT_EQ(count(db.path(), "select count(*) from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'E_RETIRED'"), 0);
  // An object without a DB_CODE row is left alone, while listed objects missing from the code are
  // dropped.
  EXPECT_EQ(count(db.path(), "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SP_OFFICE_OWN'"), 1);
  EXPECT_EQ(count(db.path(), "select count(*) from DB_CODE where CODE_NAME = 'SP_RETIRED' or CODE_CHECKSUM = 'older'"), 0);
  // the code works again: an existing customer is found, an unknown one is not
  test::execSql(db.path(), {"insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('77', '77', '77', 3)"});
  fb::Attachment att;
  att.attach(db.params());
  fb::Transaction tr(att, true);
  fb::Statement found(tr, "execute procedure SP_EXISTS_CUSTOMER('77')");
  found.execute();
  EXPECT_EQ(found.field(0).toString(), "77");
  fb::Statement unknown(tr, "execute procedure SP_EXISTS_CUSTOMER('78')");
  unknown.execute();
  EXPECT_TRUE(unknown.field(0).isNull());
}
