#pragma once
// Copies of a database in gbak's format, made and read by the engine's services manager (the
// embedded engine for a local database, the server for host:path): taking a copy, and restoring
// one so that nothing is overwritten before the copy has proved whole.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "data/fb/Fb.h"

namespace tvx {

// The engine's report, line by line, while a copy is taken or restored.
using BackupProgress = fb::ServiceOutput;

// Copies the database into `file`. For a local database the copy is written beside `file` and
// takes its name only when complete; for a server, `file` is a path on the server's machine.
void takeBackup(const fb::ConnectParams& database, const QString& file, const BackupProgress& progress = {});

// A check of a restored database before it takes the place of anything; throws fb::Error with
// the reason it is not fit.
using RestoreCheck = std::function<void(fb::Attachment& restored)>;

// Restores `file` (on the server's machine for a server) into `target`. A target that exists is
// refused unless `replace`. The copy is first restored under a name of its own beside the target,
// opened, brought up to this program's schema and checked; only then does it take the target's
// place. A copy that cannot be restored or fails the check changes nothing. Throws fb::Error.
void restoreBackup(const QString& file, const fb::ConnectParams& target, bool replace, const RestoreCheck& check,
                   const BackupProgress& progress = {});

// Puts a database back as a copy holds it (after an upgrade that failed): restored beside it,
// then in its place, with no upgrade and no check.
void putBack(const QString& file, const fb::ConnectParams& target);

// The name of the copy taken before an upgrade: beside the database (on the server's machine for
// a server), "<name>-before-upgrade-<date>-<time>.fbk".
QString upgradeCopyName(const fb::ConnectParams& database, const QDateTime& when);

// The daily copies of the portable database: "StoreData-<yyyy-MM-dd>.fbk" in `folder`. Takes
// today's copy unless there is one and keeps the newest `keep`; returns the path of the copy
// taken, or nothing when today's was there. Throws fb::Error when the copy cannot be made.
std::optional<QString> takeDailyCopy(const fb::ConnectParams& database, const QString& folder, const QDate& today,
                                     int keep = 7);
// When the newest copy in `folder` was made; invalid when there is none.
QDateTime lastCopyTime(const QString& folder);

// Whether a database exists: the file of a local one, an attachment to a server's.
bool databaseExists(const fb::ConnectParams& database);

}  // namespace tvx
