#pragma once
// Makes the server refuse the downline's work lines while it is in place: a trigger on the work
// table raises an error as long as a row stands in a switch table.
#include <QString>

#include "support/DbFixture.h"

namespace tvx::test {

struct TreeLinesBlocker {
  explicit TreeLinesBlocker(const QString& database) : database(database) {
    execSql(database, {QStringLiteral("create table TREE_BLOCKER (X integer)")});
    execSql(database, {QStringLiteral("insert into TREE_BLOCKER values (1)"),
                       QStringLiteral("create trigger REP_TREE_BLOCKED for REP_TREE before insert as begin "
                                      "if (exists (select * from TREE_BLOCKER)) then exception E_WRONG_CHARSET; end")});
  }
  void release() { execSql(database, {QStringLiteral("delete from TREE_BLOCKER")}); }
  QString database;
};

}  // namespace tvx::test
