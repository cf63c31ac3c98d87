#pragma once
// Runs isql-compatible scripts through the client: statements split at the current terminator,
// "SET TERM", "SET SQL DIALECT", "SET NAMES" and "COMMIT" understood, comments skipped.
#include <QString>
#include <QStringList>

namespace tvx::fb {

class Attachment;

struct ScriptStatement {
  enum Kind { Sql, Commit } kind = Sql;
  QString text;
  int line = 0;  // first line of the statement in the script
};

// Splits a script into statements. Throws Error for an unterminated statement or an isql
// command the runner does not understand.
QList<ScriptStatement> splitScript(const QString& script);

// Runs a script in its own transaction, committing at every COMMIT and at the end. On an error
// the open transaction is rolled back and Error is thrown with the script name and line.
void runScript(Attachment& att, const QString& script, const QString& scriptName);

}  // namespace tvx::fb
