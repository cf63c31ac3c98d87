#pragma once
// The database name of Settings.ini in its three forms: "portable" (the file in the program's
// Data folder), a local file path, or a server address, a colon and the path on that server.
#include <QString>

namespace tvx {

struct DbNameParts {
  enum Kind { Portable, Local, Remote };
  Kind kind = Portable;
  QString localPath;      // Local: the whole name
  QString remoteAddress;  // Remote: the text before the first colon
  QString remotePath;     // Remote: the rest, e.g. "C:\Base\X.GDB"
};

// True when the name is "portable" in any letter case.
bool isPortableDbName(const QString& name);

// Splits a stored name. The name is cut at every ":"; it is a remote one only when a third
// field exists and is not empty, so "host:/path" (no drive letter) stays a local path.
DbNameParts splitDbName(const QString& name);

// The name that Settings.ini stores for the parts (the inverse of splitDbName).
QString joinDbName(const DbNameParts& parts);

}  // namespace tvx
