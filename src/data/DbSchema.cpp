#include "data/DbSchema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "data/fb/ScriptRunner.h"

// The scripts are compiled into the program's library as a resource.
static void initScriptResources() { Q_INIT_RESOURCE(dbscripts); }

namespace tvx {

namespace {

QList<QPair<QString, QString>> resourceFiles(const QString& folder) {
  static const bool registered = (initScriptResources(), true);
  Q_UNUSED(registered);
  QList<QPair<QString, QString>> out;
  const QDir dir(folder);
  for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) throw fb::Error(QStringLiteral("the program cannot read its script %1").arg(f));
    out.append({f, QString::fromUtf8(file.readAll())});
  }
  return out;
}

QString key(const QString& kind, const QString& name) { return kind + QLatin1Char(' ') + name; }

// The header of a procedure or function: everything before the AS that starts its body (outside
// parentheses and strings).
qsizetype bodyStart(const QString& text) {
  int depth = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == '\'' || c == '"') {
      for (++i; i < n && text[i] != c; ++i) {
      }
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && (c == 'A' || c == 'a') && i + 1 < n && (text[i + 1] == 'S' || text[i + 1] == 's') &&
               (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == '_' || text[i - 1] == '$')) &&
               (i + 2 >= n || !(text[i + 2].isLetterOrNumber() || text[i + 2] == '_' || text[i + 2] == '$'))) {
      return i;
    }
  }
  return -1;
}

}  // namespace

QList<SchemaScript> bundledScripts() {
  QList<SchemaScript> out;
  static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"));
  for (const auto& [name, text] : resourceFiles(QStringLiteral(":/db/migrations"))) {
    const auto m = re.match(name);
    if (m.hasMatch()) out.append({m.captured(1).toInt(), name, text});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return out;
}

int latestSchemaVersion() {
  const auto scripts = bundledScripts();
  return scripts.isEmpty() ? 0 : scripts.last().number;
}

QList<CodeObject> parseCode(const QList<QPair<QString, QString>>& files) {
  static const QRegularExpression head(
      QStringLiteral("^CREATE\\s+OR\\s+ALTER\\s+(PROCEDURE|FUNCTION|TRIGGER|VIEW|EXCEPTION)\\s+(\\w+)"),
      QRegularExpression::CaseInsensitiveOption);
  QList<CodeObject> out;
  QHash<QString, QString> seen;  // object -> file
  for (const auto& [file, text] : files) {
    for (const fb::ScriptStatement& s : fb::splitScript(text)) {
      if (s.kind == fb::ScriptStatement::Commit) continue;
      const auto m = head.match(s.text);
      if (!m.hasMatch())
        throw fb::Error(QStringLiteral("code/%1, line %2: a code file holds only CREATE OR ALTER of procedures, "
                                       "functions, triggers, views and exceptions")
                            .arg(file)
                            .arg(s.line));
      CodeObject o;
      o.kind = m.captured(1).toUpper();
      o.name = m.captured(2).toUpper();
      o.file = file;
      o.text = s.text;
      o.checksum = QString::fromLatin1(QCryptographicHash::hash(s.text.toUtf8(), QCryptographicHash::Sha256).toHex());
      if (seen.contains(key(o.kind, o.name)))
        throw fb::Error(QStringLiteral("code/%1, line %2: %3 %4 is defined in code/%5 already")
                            .arg(file)
                            .arg(s.line)
                            .arg(o.kind, o.name, seen.value(key(o.kind, o.name))));
      seen.insert(key(o.kind, o.name), file);
      if (o.kind == QLatin1String("PROCEDURE") || o.kind == QLatin1String("FUNCTION")) {
        const qsizetype as = bodyStart(s.text);
        if (as < 0) throw fb::Error(QStringLiteral("code/%1, line %2: %3 has no body").arg(file).arg(s.line).arg(o.name));
        o.stub = s.text.left(as) +
                 (o.kind == QLatin1String("FUNCTION") ? QStringLiteral("AS BEGIN RETURN NULL; END") : QStringLiteral("AS BEGIN END"));
      }
      out.append(o);
    }
  }
  return out;
}

QList<CodeObject> bundledCode() { return parseCode(resourceFiles(QStringLiteral(":/db/code"))); }

int schemaVersion(fb::Attachment& att) {
  fb::Transaction tr(att, true);
  fb::Statement q(tr, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'DB_VERSION'"));
  q.execute();
  if (q.field(0).toInt() == 0) return 0;
  fb::Statement v(tr, QStringLiteral("select max(VER_NUMBER) from DB_VERSION"));
  v.execute();
  const int r = int(v.field(0).toInt());
  tr.rollback();
  return r;
}

namespace {

// The numbers of the scripts a database has run (each script records its own number).
QSet<int> appliedScripts(fb::Attachment& att) {
  QSet<int> applied;
  if (schemaVersion(att) == 0) return applied;
  fb::Transaction tr(att, true);
  fb::Statement q(tr, QStringLiteral("select VER_NUMBER from DB_VERSION"));
  q.open();
  while (q.next()) applied.insert(int(q.field(0).toInt()));
  q.close();
  tr.rollback();
  return applied;
}

bool hasTable(fb::Transaction& tr, const QString& name) {
  fb::Statement q(tr, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :N"));
  q.setParam(QStringLiteral("N"), name);
  q.execute();
  return q.field(0).toInt() > 0;
}

// Object -> checksum, as the database recorded them when its code was last made.
QMap<QString, QString> recordedCode(fb::Attachment& att) {
  QMap<QString, QString> out;
  fb::Transaction tr(att, true);
  tr.start();
  if (hasTable(tr, QStringLiteral("DB_CODE"))) {
    fb::Statement q(tr, QStringLiteral("select CODE_KIND, CODE_NAME, CODE_CHECKSUM from DB_CODE"));
    q.open();
    while (q.next()) out.insert(key(q.field(0).toString(), q.field(1).toString()), q.field(2).toString());
  }
  tr.rollback();
  return out;
}

QMap<QString, QString> carriedChecksums(const QList<CodeObject>& code) {
  QMap<QString, QString> out;
  for (const CodeObject& o : code) out.insert(key(o.kind, o.name), o.checksum);
  return out;
}

// The procedures, functions, triggers, views and exceptions a database has (user objects only),
// as "KIND NAME".
QSet<QString> existingObjects(fb::Attachment& att) {
  static const char* const queries[][2] = {
      {"PROCEDURE", "select RDB$PROCEDURE_NAME from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null"},
      {"FUNCTION", "select RDB$FUNCTION_NAME from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null"},
      {"TRIGGER", "select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"},
      {"VIEW", "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$VIEW_BLR is not null and coalesce(RDB$SYSTEM_FLAG, 0) = 0"},
      {"EXCEPTION", "select RDB$EXCEPTION_NAME from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"},
  };
  QSet<QString> out;
  fb::Transaction tr(att, true);
  tr.start();
  for (const auto& q : queries) {
    fb::Statement s(tr, QString::fromLatin1(q[1]));
    s.open();
    while (s.next()) out.insert(key(QString::fromLatin1(q[0]), s.field(0).toString().trimmed()));
  }
  tr.rollback();
  return out;
}

void runDdl(fb::Attachment& att, const QString& sql, const QString& what) {
  fb::Transaction tr(att);
  tr.start();
  try {
    att.executeImmediate(tr, sql);
    tr.commit();
  } catch (const fb::Error& e) {
    tr.rollback();
    throw fb::Error(QStringLiteral("%1: %2").arg(what, e.text()), e.codes(), e.sqlCode());
  }
}

// Empties the procedures and functions of the code that the database has (with the carried
// header, so that a changed parameter list is in place before anything calls it), drops its
// views and the objects the carried code no longer has, and empties the triggers: after this no
// object of the code refers to a table, a view or another procedure, and the migrations may
// change any of them. Dependants go first, so nothing is changed while another object still
// relies on its old form.
void letGoOfCode(fb::Attachment& att, const QList<CodeObject>& code, const QMap<QString, QString>& recorded) {
  QHash<QString, const CodeObject*> carried;
  for (const CodeObject& o : code) carried.insert(key(o.kind, o.name), &o);
  const QSet<QString> existing = existingObjects(att);
  QMap<QString, QString> todo;  // name -> kind, of the objects to let go of (no exceptions)
  for (const QString& k : existing) {
    const QString kind = k.section(' ', 0, 0), name = k.section(' ', 1);
    if (kind == QLatin1String("EXCEPTION")) continue;
    if (carried.contains(k) || recorded.contains(k)) todo.insert(name, kind);
  }
  if (todo.isEmpty()) return;

  // who depends on whom among them
  QHash<QString, QSet<QString>> dependsOn, dependants;
  {
    fb::Transaction tr(att, true);
    tr.start();
    fb::Statement q(tr, QStringLiteral("select distinct RDB$DEPENDENT_NAME, RDB$DEPENDED_ON_NAME from RDB$DEPENDENCIES"));
    q.open();
    while (q.next()) {
      const QString a = q.field(0).toString().trimmed(), b = q.field(1).toString().trimmed();
      if (a == b || !todo.contains(a) || !todo.contains(b)) continue;
      dependsOn[a].insert(b);
      dependants[b].insert(a);
    }
    tr.rollback();
  }
  QStringList order;
  QSet<QString> done;
  while (order.size() < todo.size()) {
    QString next;
    for (auto it = todo.cbegin(); it != todo.cend() && next.isEmpty(); ++it) {
      if (done.contains(it.key())) continue;
      bool free = true;
      for (const QString& d : dependants.value(it.key()))
        if (!done.contains(d)) free = false;
      if (free) next = it.key();
    }
    if (next.isEmpty())  // a circle of procedures calling each other: take them in name order
      for (auto it = todo.cbegin(); it != todo.cend() && next.isEmpty(); ++it)
        if (!done.contains(it.key())) next = it.key();
    order.append(next);
    done.insert(next);
  }

  for (const QString& name : order) {
    const QString kind = todo.value(name);
    const CodeObject* o = carried.value(key(kind, name));
    QString sql;
    if (kind == QLatin1String("VIEW") || !o)
      sql = QStringLiteral("DROP %1 %2").arg(kind, name);
    else if (kind == QLatin1String("TRIGGER"))
      sql = QStringLiteral("ALTER TRIGGER %1 AS BEGIN END").arg(name);
    else
      sql = o->stub;
    runDdl(att, sql, QStringLiteral("%1 %2").arg(kind, name));
  }
}

// Makes every object of the code from its carried text and records it.
int makeCode(fb::Attachment& att, const QList<CodeObject>& code, const QMap<QString, QString>& recorded) {
  auto phase = [&](auto&& pick, auto&& textOf) {
    fb::Transaction tr(att);
    tr.start();
    for (const CodeObject& o : code) {
      if (!pick(o)) continue;
      try {
        att.executeImmediate(tr, textOf(o));
      } catch (const fb::Error& e) {
        tr.rollback();
        throw fb::Error(QStringLiteral("code/%1, %2 %3: %4").arg(o.file, o.kind, o.name, e.text()), e.codes(), e.sqlCode());
      }
    }
    tr.commit();
  };
  auto is = [](const char* kind) { return [kind](const CodeObject& o) { return o.kind == QLatin1String(kind); }; };
  auto routine = [](const CodeObject& o) { return !o.stub.isEmpty(); };
  auto text = [](const CodeObject& o) { return o.text; };
  phase(is("EXCEPTION"), text);
  phase(routine, [](const CodeObject& o) { return o.stub; });
  phase(is("VIEW"), text);
  phase(routine, text);
  phase(is("TRIGGER"), text);

  // exceptions the code no longer has; nothing refers to them any more
  const QSet<QString> existing = existingObjects(att);
  for (auto it = recorded.cbegin(); it != recorded.cend(); ++it) {
    if (!it.key().startsWith(QLatin1String("EXCEPTION ")) || !existing.contains(it.key())) continue;
    if (std::none_of(code.begin(), code.end(), [&](const CodeObject& o) { return key(o.kind, o.name) == it.key(); }))
      runDdl(att, QStringLiteral("DROP %1").arg(it.key()), it.key());
  }

  fb::Transaction tr(att);
  tr.start();
  if (hasTable(tr, QStringLiteral("DB_CODE"))) {
    fb::Statement(tr, QStringLiteral("delete from DB_CODE")).execute();
    fb::Statement ins(tr, QStringLiteral("insert into DB_CODE (CODE_KIND, CODE_NAME, CODE_FILE, CODE_CHECKSUM) "
                                         "values (:KIND, :NAME, :FILE, :SUM)"));
    for (const CodeObject& o : code) {
      ins.setParam(QStringLiteral("KIND"), o.kind);
      ins.setParam(QStringLiteral("NAME"), o.name);
      ins.setParam(QStringLiteral("FILE"), o.file);
      ins.setParam(QStringLiteral("SUM"), o.checksum);
      ins.execute();
    }
  }
  tr.commit();
  return int(code.size());
}

}  // namespace

void createDatabase(const fb::ConnectParams& params) {
  const bool local = fb::serverOf(params.database).isEmpty();
  if (local && QFileInfo::exists(params.database))
    throw fb::Error(QStringLiteral("the file %1 already exists").arg(params.database));
  const auto scripts = bundledScripts();
  const auto code = bundledCode();
  if (scripts.isEmpty()) throw fb::Error(QStringLiteral("the program carries no database scripts"));
  fb::Attachment att;
  att.create(params);
  try {
    for (const SchemaScript& s : scripts) fb::runScript(att, s.text, s.name);
    makeCode(att, code, {});
  } catch (...) {
    att.detach();
    if (local) QFile::remove(params.database);
    throw;
  }
  att.detach();
}

bool upgradePending(fb::Attachment& att) {
  const QSet<int> applied = appliedScripts(att);
  for (const SchemaScript& s : bundledScripts())
    if (!applied.contains(s.number)) return true;
  return recordedCode(att) != carriedChecksums(bundledCode());
}

UpgradeResult upgradeDatabase(fb::Attachment& att) {
  // every script the database has not run, in order: also one that came with a later program
  // but carries a lower number than the newest one run
  const QSet<int> applied = appliedScripts(att);
  QList<SchemaScript> missing;
  for (const SchemaScript& s : bundledScripts())
    if (!applied.contains(s.number)) missing.append(s);
  const QList<CodeObject> code = bundledCode();
  const QMap<QString, QString> recorded = recordedCode(att);
  UpgradeResult result;
  if (missing.isEmpty() && recorded == carriedChecksums(code)) return result;

  letGoOfCode(att, code, recorded);
  for (const SchemaScript& s : missing) {
    fb::runScript(att, s.text, s.name);
    ++result.scripts;
  }
  result.codeObjects = makeCode(att, code, recorded);

  // the new scripts may have built indices on full tables: every index gets fresh statistics
  try {
    fb::Transaction tr(att);
    tr.start();
    fb::Statement(tr, QStringLiteral("execute procedure SP_SET_STATISTICS(null)")).execute();
    tr.commit();
  } catch (const fb::Error&) {
    // an optimisation only: the upgrade itself is done
  }
  return result;
}

}  // namespace tvx
