#pragma once
// Databases for tests: the schema is created once per test process into a template file, and
// every test works on its own copy of it.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "data/fb/Fb.h"

namespace tvx::test {

// Path of the template database made from the program's scripts (created on first use).
QString templateDatabase();

// A fresh copy of the template in a directory of its own, removed with the object.
class TestDatabase {
 public:
  TestDatabase();
  const QString& path() const { return path_; }
  QString dir() const { return dir_->path(); }
  fb::ConnectParams params() const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString path_;
};

// Runs SQL statements (separated by ";") on a database in one committed transaction.
void execSql(const QString& database, const QStringList& statements);

}  // namespace tvx::test
