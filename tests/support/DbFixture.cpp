#include "support/DbFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "data/DbSchema.h"

namespace tvx::test {

namespace {
QTemporaryDir& templateDir() {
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
    path = p;
  }
  return path;
}

TestDatabase::TestDatabase() : dir_(std::make_unique<QTemporaryDir>()) {
  path_ = dir_->filePath(QStringLiteral("test.fdb"));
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

}  // namespace tvx::test
