#include "data/fb/ScriptRunner.h"

#include <QRegularExpression>

#include "data/fb/Fb.h"

namespace tvx::fb {

namespace {

// Compares whole words after simplified() has collapsed the whitespace, so "set   term ^" matches
// {"SET","TERM"} with rest "^", while "SETX" does not match "SET"; rest receives the remaining
// words joined by single blanks.
bool startsWithWords(const QString& text, const QStringList& words, QString* rest = nullptr) {
  QStringList parts = text.simplified().split(' ');
  if (parts.size() < words.size()) return false;
  for (int i = 0; i < words.size(); ++i)
    if (parts[i].compare(words[i], Qt::CaseInsensitive) != 0) return false;
  if (rest) *rest = parts.mid(words.size()).join(' ');
  return true;
}

}  // namespace

QList<ScriptStatement> splitScript(const QString& script) {
  QList<ScriptStatement> out;
  // The terminator carries over from one statement to the next: after "SET TERM ^ ;" a procedure
  // body that contains ";" is cut only at "^".
  QString term = QStringLiteral(";");
  QString cur;
  int curLine = 0, line = 1;
  bool started = false;  // a non-blank character of the current statement was seen
  const int n = int(script.size());
  // Runs only when a terminator is met; curLine, the statement's first line, goes into every error
  // it throws.
  auto flush = [&]() {
    const QString text = cur.trimmed();
    cur.clear();
    started = false;
    if (text.isEmpty()) return;
    QString rest;
    if (startsWithWords(text, {"SET", "TERM"}, &rest)) {
      if (rest.isEmpty()) throw Error(QStringLiteral("SET TERM without a terminator at line %1").arg(curLine));
      term = rest.trimmed();
    } else if (startsWithWords(text, {"SET", "SQL", "DIALECT"}, &rest)) {
      // Only "SET SQL DIALECT 3" passes; any other value stops the split.
      if (rest.trimmed() != "3") throw Error(QStringLiteral("only SQL dialect 3 is supported (line %1)").arg(curLine));
    } else if (startsWithWords(text, {"SET", "NAMES"})) {
      // the runner converts the text to the connection's character set itself
    } else if (text.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0 ||
               text.compare(QLatin1String("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
      // A Commit entry carries no text; runScript looks only at its kind.
      out.append({ScriptStatement::Commit, QString(), curLine});
    } else if (startsWithWords(text, {"SET"}) && !startsWithWords(text, {"SET", "GENERATOR"}) &&
               !startsWithWords(text, {"SET", "STATISTICS"})) {
      // SET GENERATOR and SET STATISTICS skip this branch and go to the server as SQL; any other
      // SET is refused here.
      throw Error(QStringLiteral("unsupported script command at line %1: %2").arg(curLine).arg(text.left(40)));
    } else {
      out.append({ScriptStatement::Sql, text, curLine});
    }
  };
  for (int i = 0; i < n;) {
    const QChar c = script[i];
    // A comment start does not count as the statement's beginning, so a leading comment does not
    // set curLine.
    const bool commentStart = (c == '-' && i + 1 < n && script[i + 1] == '-') ||
                              (c == '/' && i + 1 < n && script[i + 1] == '*');
    if (!started && !c.isSpace() && !commentStart) {
      curLine = line;
      started = true;
    }
    if (c == '\n') ++line;
    // Quoted text is copied with its quotes, so a terminator or comment marker inside a literal or
    // a quoted identifier does not split; a doubled quote such as 'it''s' is stepped over as two
    // characters and does not close the string. An unclosed quote runs to the end of the script.
    if (c == '\'' || c == '"') {
      const int start = i++;
      while (i < n) {
        if (script[i] == '\n') ++line;
        if (script[i] == c) {
          if (i + 1 < n && script[i + 1] == c) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      cur += QStringView(script).mid(start, i - start);
    } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
      while (i < n && script[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
      // An unclosed block comment swallows the rest of the script.
      const int end = int(script.indexOf(QLatin1String("*/"), i + 2));
      const int stop = end < 0 ? n : end + 2;
      // Newlines inside the comment are still counted, so later statements report the right line.
      line += int(QStringView(script).mid(i, stop - i).count('\n'));
      // keep comments inside statements out of the text sent to the server
      cur += ' ';
      i = stop;
    } else if (QStringView(script).mid(i).startsWith(term)) {
      // The terminator itself is not added to the statement text.
      i += int(term.size());
      flush();
    } else {
      cur += c;
      ++i;
    }
  }
  // Text left after the last terminator is an error and is not dropped silently; a tail that holds
  // only comments is blank and passes.
  if (!cur.trimmed().isEmpty()) throw Error(QStringLiteral("statement without terminator at line %1").arg(curLine));
  return out;
}

void runScript(Attachment& att, const QString& script, const QString& scriptName) {
  const QList<ScriptStatement> statements = splitScript(script);
  Transaction tr(att);
  tr.start();
  for (const ScriptStatement& s : statements) {
    if (s.kind == ScriptStatement::Commit) {
      tr.commit();
      // A new transaction opens at once, so the statements after a COMMIT run in it.
      tr.start();
      continue;
    }
    try {
      att.executeImmediate(tr, s.text);
    } catch (const Error& e) {
      // Only the work since the last COMMIT is undone; earlier committed parts stay.
      tr.rollback();
      // The server's codes and SQL code are kept; only the text gains the script name and the
      // statement's first line.
      throw Error(QStringLiteral("%1, line %2: %3").arg(scriptName).arg(s.line).arg(e.text()), e.codes(), e.sqlCode());
    }
  }
  tr.commit();
}

}  // namespace tvx::fb
