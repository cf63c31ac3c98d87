#pragma once
#include <QString>

// The program's version: the one place it is written. CMake reads it from here for the package.
#define TOVARIX_VERSION "2.1"

namespace tvx {

inline const QString kProductTitle = QStringLiteral("Tovarix (версия " TOVARIX_VERSION ")");
inline const QString kProductShort = QStringLiteral("Tovarix v" TOVARIX_VERSION);
inline const QString kProductVersion = QStringLiteral(TOVARIX_VERSION);

// First-run login of a new installation.
inline const QString kDefaultLogin = QStringLiteral("SYSDBA");
inline const QString kDefaultPassword = QStringLiteral("quartzbox");
inline const QString kDefaultOperator = QStringLiteral("SJ9878");

}  // namespace tvx
