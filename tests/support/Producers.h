#pragma once
// The corpus of files written by the tools an office really uses (support/make_producers.py):
// made once per test program, at test time, into a temporary folder.
#include <QString>

namespace tvx::test {

// The path of a file of the corpus ("openpyxl.xlsx", "libreoffice.ods", "price-utf8.dbf"), or an
// empty string when the tool that makes it is not installed here.
QString producerFile(const QString& name);
// Why a file of the corpus is missing, for a test's skip message.
QString producerMissing(const QString& name);

}  // namespace tvx::test
