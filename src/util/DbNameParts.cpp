// src/util, the bottom layer: pure helpers without a database or widgets (exact decimals,
// period codes, number validation, RTF text, database name parts). It includes nothing of the
// program's.
//
// This file: the database name of Settings.ini split into its forms and put together again.
#include "util/DbNameParts.h"

#include <QStringList>

namespace tvx {

bool isPortableDbName(const QString& name) {
  return name.compare(QLatin1String("portable"), Qt::CaseInsensitive) == 0;
}

DbNameParts splitDbName(const QString& name) {
  DbNameParts parts;
  if (isPortableDbName(name)) return parts;
  const QStringList fields = name.split(QLatin1Char(':'));
  // value() gives "" for a field that does not exist.
  if (!fields.value(2).isEmpty()) {
    parts.kind = DbNameParts::Remote;
    parts.remoteAddress = fields.value(0);
    // Everything after the first colon, so that re-saving gives back the same name.
    parts.remotePath = name.section(QLatin1Char(':'), 1);
  } else {
    parts.kind = DbNameParts::Local;
    parts.localPath = name;
  }
  return parts;
}

QString joinDbName(const DbNameParts& parts) {
  switch (parts.kind) {
    case DbNameParts::Portable:
      return QStringLiteral("portable");
    case DbNameParts::Local:
      return parts.localPath;
    case DbNameParts::Remote:
      return parts.remoteAddress + QLatin1Char(':') + parts.remotePath;
  }
  return {};
}

}  // namespace tvx
