#include "data/Backups.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "data/DbSchema.h"

namespace tvx {

namespace {

bool isLocal(const fb::ConnectParams& p) { return fb::serverOf(p.database).isEmpty(); }

// The name a copy is restored under before it is checked.
fb::ConnectParams besideTarget(const fb::ConnectParams& target) {
  fb::ConnectParams p = target;
  p.database = target.database + QStringLiteral(".restoring");
  return p;
}

void removeQuietly(const fb::ConnectParams& p) {
  try {
    if (isLocal(p))
      QFile::remove(p.database);
    else if (databaseExists(p))
      fb::dropDatabase(p);
  } catch (const fb::Error&) {
    // what is left is only the refused copy, under its own name
  }
}

}  // namespace

bool databaseExists(const fb::ConnectParams& database) {
  if (isLocal(database)) return QFileInfo::exists(database.database);
  try {
    fb::Attachment att;
    att.attach(database);
    return true;
  } catch (const fb::Error& e) {
    if (e.isMissingFile()) return false;
    throw;
  }
}

void takeBackup(const fb::ConnectParams& database, const QString& file, const BackupProgress& progress) {
  if (!isLocal(database)) {
    fb::backupDatabase(database, file, progress);
    return;
  }
  const QString part = file + QStringLiteral(".part");
  QFile::remove(part);
  try {
    fb::backupDatabase(database, part, progress);
  } catch (...) {
    QFile::remove(part);
    throw;
  }
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0) {
    QFile::remove(part);
    throw fb::Error(QStringLiteral("the copy cannot be written as %1").arg(file));
  }
}

void restoreBackup(const QString& file, const fb::ConnectParams& target, bool replace, const RestoreCheck& check,
                   const BackupProgress& progress) {
  if (!replace && databaseExists(target))
    throw fb::Error(QStringLiteral("the database %1 exists already").arg(target.database));
  const fb::ConnectParams restored = besideTarget(target);
  removeQuietly(restored);  // what an interrupted restore left
  try {
    fb::restoreDatabase(file, restored, false, progress);
    fb::Attachment att;
    att.attach(restored);
    if (schemaVersion(att) == 0) throw fb::Error(QStringLiteral("the copy holds no database of this program"));
    if (upgradePending(att)) upgradeDatabase(att);
    if (check) check(att);
    att.detach();
  } catch (...) {
    removeQuietly(restored);
    throw;
  }
  if (isLocal(target)) {
    // one step: the target is the old database or the new one, never a half of either
    if (std::rename(QFile::encodeName(restored.database).constData(), QFile::encodeName(target.database).constData()) != 0) {
      removeQuietly(restored);
      throw fb::Error(QStringLiteral("the restored database cannot take the name %1").arg(target.database));
    }
    return;
  }
  // a server has no renaming: the proved copy is restored once more under the target's name
  try {
    fb::restoreDatabase(file, target, replace, progress);
  } catch (...) {
    removeQuietly(restored);
    throw;
  }
  removeQuietly(restored);
}

}  // namespace tvx
