#pragma once
#include <QString>

namespace tvx {

inline const QString kProductTitle = QStringLiteral("Tovarix (версия 2.1)");
inline const QString kProductShort = QStringLiteral("Tovarix v2.1");
inline const QString kProductVersion = QStringLiteral("2.1");

// First-run login of a new installation.
inline const QString kDefaultLogin = QStringLiteral("SYSDBA");
inline const QString kDefaultPassword = QStringLiteral("quartzbox");
inline const QString kDefaultOperator = QStringLiteral("SJ9878");

}  // namespace tvx
