#include "data/Backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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

namespace {

// Restores `file` under a name of its own beside `target`, lets `prove` check it, then puts it in
// the target's place; a copy that fails changes nothing.
void restoreInPlace(const QString& file, const fb::ConnectParams& target, bool replace,
                    const std::function<void(const fb::ConnectParams&)>& prove, const BackupProgress& progress) {
  const fb::ConnectParams restored = besideTarget(target);
  removeQuietly(restored);  // what an interrupted restore left
  try {
    fb::restoreDatabase(file, restored, false, progress);
    if (prove) prove(restored);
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

}  // namespace

void restoreBackup(const QString& file, const fb::ConnectParams& target, bool replace, const RestoreCheck& check,
                   const BackupProgress& progress) {
  if (!replace && databaseExists(target))
    throw fb::Error(QStringLiteral("the database %1 exists already").arg(target.database));
  restoreInPlace(
      file, target, replace,
      [&](const fb::ConnectParams& restored) {
        fb::Attachment att;
        att.attach(restored);
        if (schemaVersion(att) == 0) throw fb::Error(QStringLiteral("the copy holds no database of this program"));
        if (upgradePending(att)) upgradeDatabase(att);
        if (check) check(att);
        att.detach();
      },
      progress);
}

void putBack(const QString& file, const fb::ConnectParams& target) { restoreInPlace(file, target, true, {}, {}); }

QString upgradeCopyName(const fb::ConnectParams& database, const QDateTime& when) {
  QString base = database.database;
  const int slash = int(std::max(base.lastIndexOf(QLatin1Char('/')), base.lastIndexOf(QLatin1Char('\\'))));
  const int dot = int(base.lastIndexOf(QLatin1Char('.')));
  if (dot > slash) base.truncate(dot);
  return fb::pathOf(base) + QStringLiteral("-before-upgrade-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
         QStringLiteral(".fbk");
}

std::optional<QString> takeDailyCopy(const fb::ConnectParams& database, const QString& folder, const QDate& today, int keep) {
  QDir dir(folder);
  if (!dir.mkpath(QStringLiteral("."))) throw fb::Error(QStringLiteral("the folder %1 cannot be made").arg(folder));
  const QString name = QStringLiteral("StoreData-%1.fbk").arg(today.toString(QStringLiteral("yyyy-MM-dd")));
  std::optional<QString> taken;
  if (!dir.exists(name)) {
    takeBackup(database, dir.filePath(name));
    taken = dir.filePath(name);
  }
  // the names sort by their date: the oldest go
  QStringList copies = dir.entryList({QStringLiteral("StoreData-\?\?\?\?-\?\?-\?\?.fbk")}, QDir::Files, QDir::Name);
  while (copies.size() > keep) dir.remove(copies.takeFirst());
  return taken;
}

QDateTime lastCopyTime(const QString& folder) {
  const QFileInfoList copies =
      QDir(folder).entryInfoList({QStringLiteral("StoreData-\?\?\?\?-\?\?-\?\?.fbk")}, QDir::Files, QDir::Time);
  return copies.isEmpty() ? QDateTime() : copies.first().lastModified();
}

}  // namespace tvx
