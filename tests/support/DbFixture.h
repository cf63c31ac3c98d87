#pragma once
// Databases for tests: the schema is created once per test process into a template file, and
// every test works on its own copy of it.
#include <QMap>
#include <QString>
#include <QStringList>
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

// Every row of every table that keeps data, as text ("|" between the columns, sorted), per table;
// the records of the scripts and of the code (DB_VERSION, DB_CODE) are left out.
QMap<QString, QStringList> tableRows(const fb::ConnectParams& database);

// Runs SQL statements (separated by ";") on a database in one committed transaction.
void execSql(const QString& database, const QStringList& statements);

}  // namespace tvx::test
