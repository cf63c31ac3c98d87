/*
 * Builds a schema database once per test process into a static temporary directory, then gives
 * each TestDatabase its own copy so tests never share a file. execSql and tableRows each attach
 * with the same SYSDBA credentials and work inside one transaction: execSql runs its statements in
 * order and commits them together, and tableRows reads every data table into sorted text rows and
 * then rolls back.
 */
#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "data/DbSchema.h"

namespace tvx::test {

namespace {
QTemporaryDir& templateDir() {
  // Static, so the directory and the template inside it last until the process exits.
  static QTemporaryDir dir;
  return dir;
}
}  // namespace

QString templateDatabase() {
  static QString path;
  if (path.isEmpty()) {
    const QString p = templateDir().filePath(QStringLiteral("template.fdb"));
    fb::ConnectParams params;
    params.database = p;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    createDatabase(params);
    // Set only after createDatabase returns, so if it throws, the path stays empty and a later
    // call tries again.
    path = p;
  }
  return path;
}

TestDatabase::TestDatabase() : dir_(std::make_unique<QTemporaryDir>()) {
  path_ = dir_->filePath(QStringLiteral("test.fdb"));
  // QFile::copy does not overwrite, which is fine here because the directory is new.
  if (!QFile::copy(templateDatabase(), path_)) throw std::runtime_error("cannot copy the template database");
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

fb::ConnectParams TestDatabase::params() const {
  fb::ConnectParams p;
  p.database = path_;
  p.user = QStringLiteral("SYSDBA");
  p.password = QStringLiteral("masterkey");
  return p;
}

void execSql(const QString& database, const QStringList& statements) {
  fb::Attachment att;
  fb::ConnectParams p;
  p.database = database;
  p.user = QStringLiteral("SYSDBA");
  p.password = QStringLiteral("masterkey");
  att.attach(p);
  fb::Transaction tr(att);
  tr.start();
  for (const QString& s : statements) {
    fb::Statement st(tr, s);
    st.execute();
  }
  tr.commit();
}

QMap<QString, QStringList> tableRows(const fb::ConnectParams& database) {
  QMap<QString, QStringList> out;
  fb::Attachment att;
  att.attach(database);
  fb::Transaction tr(att, true);
  tr.start();
  QStringList tables;
  // Keeps user tables only: no system relations, no views, relation type 0, and not the two
  // bookkeeping tables.
  fb::Statement t(tr, "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                      "and RDB$VIEW_BLR is null and RDB$RELATION_TYPE = 0 and RDB$RELATION_NAME not in ('DB_VERSION', 'DB_CODE')");
  t.open();
  while (t.next()) tables.append(t.field(0).toString());
  t.close();
  for (const QString& table : tables) {
    QStringList rows;
    fb::Statement q(tr, QStringLiteral("select * from %1").arg(table));
    q.open();
    while (q.next()) {
      QStringList cells;
      // "<null>" keeps a null apart from an empty string.
      for (int i = 0; i < q.fieldCount(); ++i) cells.append(q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
      rows.append(cells.join(QLatin1Char('|')));
    }
    // Sorting makes the result independent of the order the rows are stored in.
    rows.sort();
    out.insert(table, rows);
  }
  tr.rollback();
  return out;
}

}  // namespace tvx::test
