#pragma once
// The database's own scripts (db/NNN_name.sql, carried inside the program): creating a database
// runs them all in order; upgrading runs those above the version recorded in DB_VERSION.
#include <QList>
#include <QString>

#include "data/fb/Fb.h"

namespace tvx {

struct SchemaScript {
  int number = 0;
  QString name;  // file name, e.g. "001_schema.sql"
  QString text;
};

QList<SchemaScript> bundledScripts();
int latestSchemaVersion();

// Creates a new database file from the scripts; throws fb::Error. A half-made file is removed
// when the database is local.
void createDatabase(const fb::ConnectParams& params);

// Highest script number applied to the database (0 when it has no version table).
int schemaVersion(fb::Attachment& att);
// Runs the scripts the database lacks; returns how many ran.
int upgradeDatabase(fb::Attachment& att);

}  // namespace tvx
