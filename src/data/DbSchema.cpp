#include "data/DbSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "data/fb/ScriptRunner.h"

// The scripts are compiled into the program's library as a resource.
static void initScriptResources() { Q_INIT_RESOURCE(dbscripts); }

namespace tvx {

QList<SchemaScript> bundledScripts() {
  static const bool registered = (initScriptResources(), true);
  Q_UNUSED(registered);
  QList<SchemaScript> out;
  static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"));
  const QDir dir(QStringLiteral(":/db"));
  for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    const auto m = re.match(f);
    if (!m.hasMatch()) continue;
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) continue;
    out.append({m.captured(1).toInt(), f, QString::fromUtf8(file.readAll())});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  return out;
}

int latestSchemaVersion() {
  const auto scripts = bundledScripts();
  return scripts.isEmpty() ? 0 : scripts.last().number;
}

void createDatabase(const fb::ConnectParams& params) {
  const bool local = fb::serverOf(params.database).isEmpty();
  if (local && QFileInfo::exists(params.database))
    throw fb::Error(QStringLiteral("the file %1 already exists").arg(params.database));
  const auto scripts = bundledScripts();
  if (scripts.isEmpty()) throw fb::Error(QStringLiteral("the program carries no database scripts"));
  fb::Attachment att;
  att.create(params);
  try {
    for (const SchemaScript& s : scripts) fb::runScript(att, s.text, s.name);
  } catch (...) {
    att.detach();
    if (local) QFile::remove(params.database);
    throw;
  }
  att.detach();
}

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

}  // namespace

int upgradeDatabase(fb::Attachment& att) {
  // every script the database has not run, in order: also one that came with a later program
  // but carries a lower number than the newest one run
  const QSet<int> applied = appliedScripts(att);
  int ran = 0;
  for (const SchemaScript& s : bundledScripts()) {
    if (applied.contains(s.number)) continue;
    fb::runScript(att, s.text, s.name);
    ++ran;
  }
  if (ran > 0) {
    // the new scripts may have built indices on full tables: every index gets fresh statistics
    try {
      fb::Transaction tr(att);
      tr.start();
      fb::Statement(tr, QStringLiteral("execute procedure SP_SET_STATISTICS(null)")).execute();
      tr.commit();
    } catch (const fb::Error&) {
      // an optimisation only: the upgrade itself is done
    }
  }
  return ran;
}

}  // namespace tvx
