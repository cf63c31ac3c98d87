#pragma once
// The database's own scripts, carried inside the program. Two kinds:
// - migrations (db/migrations/NNN_name.sql): what holds data (tables, keys, indexes, generators,
//   data changes), each run once and recorded by its number in DB_VERSION;
// - code (db/code/*.sql): the present text of every procedure, function, trigger, view and
//   exception as CREATE OR ALTER, one object per statement, recorded per object with the
//   checksum of its text in DB_CODE and made again whenever the carried text differs.
// Creating a database runs every migration, then makes the code. Upgrading lets go of the code
// (procedures emptied, views dropped, dependants first), runs the missing migrations and makes
// the code again in an order that satisfies every dependency: exceptions, every procedure and
// function with an empty body, views, the real bodies, triggers.
#include <QList>
#include <QString>

#include "data/fb/Fb.h"

namespace tvx {

struct SchemaScript {
  int number = 0;
  QString name;  // file name, e.g. "001_schema.sql"
  QString text;
};

// One object of the code files.
struct CodeObject {
  QString kind;      // PROCEDURE, FUNCTION, TRIGGER, VIEW or EXCEPTION
  QString name;      // upper case
  QString file;      // e.g. "orders.sql"
  QString text;      // the CREATE OR ALTER statement as sent to the server
  QString checksum;  // SHA-256 of the text, hex
  QString stub;      // procedures and functions: the same header with an empty body
};

QList<SchemaScript> bundledScripts();
int latestSchemaVersion();

// Reads code files: every statement must be CREATE OR ALTER of one of the five kinds, and no
// object may be defined twice. Throws fb::Error naming the file and line otherwise.
QList<CodeObject> parseCode(const QList<QPair<QString, QString>>& files);  // (name, text)
QList<CodeObject> bundledCode();

// Creates a new database file from the scripts; throws fb::Error. A half-made file is removed
// when the database is local.
void createDatabase(const fb::ConnectParams& params);

// Highest script number applied to the database (0 when it has no version table).
int schemaVersion(fb::Attachment& att);

// True when the database lacks a migration or its code differs from the carried text.
bool upgradePending(fb::Attachment& att);

struct UpgradeResult {
  int scripts = 0;      // migrations run
  int codeObjects = 0;  // code objects made again (0 when the code was current)
  bool changed() const { return scripts > 0 || codeObjects > 0; }
};
// Brings the database up to the carried scripts and code; does nothing when it is current.
UpgradeResult upgradeDatabase(fb::Attachment& att);

}  // namespace tvx
