#pragma once
// The corpus of files written by the tools an office really uses (support/make_producers.py):
// made once per test program, at test time, into a temporary folder.
#include <QString>

namespace tvx::test {

// The path of a file of the corpus ("openpyxl.xlsx", "libreoffice.ods", "price-utf8.dbf"), or an
// empty string when the tool that makes it is not installed here.
QString producerFile(const QString& name);
// Why a file of the corpus is missing when the tool that makes it is not installed, for a test's
// skip message; empty when the tool is there (a missing file is then a failure).
QString producerMissing(const QString& name);

}  // namespace tvx::test

// Skips the test when the tool making the file is not installed, fails it when the tool is there
// but the file was not made.
#define TVX_REQUIRE_PRODUCER(path, name)                                                             \
  if ((path).isEmpty()) {                                                                           \
    const QString why_ = ::tvx::test::producerMissing(name);                                        \
    if (why_.isEmpty()) FAIL() << (name).toStdString() << " was not made by make_producers.py";    \
    GTEST_SKIP() << why_.toStdString();                                                             \
  }

namespace tvx::test {

}  // namespace tvx::test
