#include "data/fb/SharedEngine.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <dlfcn.h>

namespace tvx::fb {

namespace {
// Only the server mode and the page cache differ from the defaults. Each attachment keeps its
// own page cache in this mode; it gets the size a shared cache has.
// (plain characters: the function may run before the program's static objects are made)
constexpr char kConfig[] =
    "# Written by Tovarix: its embedded engine opens database files in the shared mode, so that\n"
    "# the program and its batch runs can work on the same file at once.\n"
    "ServerMode = SuperClassic\n"
    "DefaultDbCachePages = 2048\n";

// The engine's root as installed: where its character sets, plugins and messages are. Found from
// the client library's own place without asking the library (which would fix its root for good):
// Debian keeps it in <library folder>/firebird/<version>, an installation of its own one folder
// above its lib folder.
QString installedRoot() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) == 0 || !info.dli_fname) return QString();
  const QDir lib = QFileInfo(QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath()).absoluteDir();
  QStringList candidates;
  for (const QString& version : QDir(lib.filePath(QStringLiteral("firebird"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    candidates << lib.filePath(QStringLiteral("firebird/") + version);
  candidates << lib.absoluteFilePath(QStringLiteral(".."));
  for (const QString& c : candidates)
    if (QFileInfo::exists(c + QStringLiteral("/intl")) && QFileInfo::exists(c + QStringLiteral("/plugins")))
      return QDir(c).canonicalPath();
  return QString();
}

// `link` in the folder names `target`.
bool linked(const QString& link, const QString& target) {
  const QFileInfo current(link);
  if (current.isSymLink() && current.symLinkTarget() == target) return true;
  if (current.exists() || current.isSymLink()) QFile::remove(link);
  return QFile::link(target, link) || QFileInfo(link).symLinkTarget() == target;  // another process was quicker
}

// The files of the folder `from` copied into the folder `to` where they differ in size or age: the
// engine loads its character sets only from files that lie in its root itself.
bool copied(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
    const QString target = QDir(to).filePath(f.fileName());
    const QFileInfo current(target);
    if (current.exists() && !current.isSymLink() && current.size() == f.size() && current.lastModified() >= f.lastModified())
      continue;
    // under another name first, then renamed: a process starting meanwhile never loads a part
    const QString part = target + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    if (!QFile::copy(f.absoluteFilePath(), part)) return false;
    QFile::remove(target);
    if (!QFile::rename(part, target) && !QFileInfo::exists(target)) return false;
    QFile::remove(part);
  }
  return true;
}
}  // namespace

QString sharedEngineDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tovarix/firebird");
}

bool shareEmbeddedDatabases(const QString& dir) {
  if (qEnvironmentVariableIsSet("FIREBIRD") || dir.isEmpty()) return false;
  const QString root = installedRoot();
  if (root.isEmpty() || !QDir().mkpath(dir)) return false;
  const QDir ours(QDir(dir).absolutePath());
  // everything of the installed root but its configuration, which is ours
  for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
    if (entry.fileName() == QLatin1String("firebird.conf")) continue;
    const bool done = entry.fileName() == QLatin1String("intl")
                          ? copied(entry.absoluteFilePath(), ours.filePath(entry.fileName()))
                          : linked(ours.filePath(entry.fileName()), entry.absoluteFilePath());
    if (!done) return false;
  }
  const QString path = ours.filePath(QStringLiteral("firebird.conf"));
  QFile current(path);
  const QByteArray config(kConfig);
  if (!current.open(QIODevice::ReadOnly) || current.readAll() != config) {
    current.close();
    // written whole under another name and renamed: a process starting meanwhile reads the old
    // file or the new one, never a part
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(config) != config.size() || !f.commit()) return false;
  }
  return qputenv("FIREBIRD", QFile::encodeName(ours.absolutePath()));
}

}  // namespace tvx::fb
