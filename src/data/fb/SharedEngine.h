#pragma once
// The embedded engine's mode for this process. Firebird 3's embedded engine opens a database
// file for its process alone unless it runs in the shared mode (SuperClassic), in which every
// process in that mode may attach to the same file at once, coordinated through the lock files
// of the engine. The program (window and batch runs alike) runs in that mode, so that a batch
// report can read the file the window has open.
#include <QString>

namespace tvx::fb {

// The folder for the engine's configuration of the program: GenericCacheLocation/tovarix/firebird.
QString sharedEngineDir();

// Makes `dir` the engine's root for this process: the installed root's files (character sets,
// plugins, messages) linked in, and a configuration of the shared mode of its own. Call it before
// the process's first database call. Does nothing (false) when the environment already names a
// root (FIREBIRD), when the installed root is not found or the folder cannot be written: the
// engine then keeps the mode it is configured for.
bool shareEmbeddedDatabases(const QString& dir = sharedEngineDir());

}  // namespace tvx::fb
