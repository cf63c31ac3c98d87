#pragma once
// A data module on a fresh test database, with a scripted seam and a Data folder of its own.
#include <QTemporaryDir>
#include <memory>

#include "data/DataDM.h"
#include "support/DbFixture.h"
#include "support/ScriptedSeam.h"

namespace tvx::test {

// The standard tail of an operation's failure message.
inline const QString kStandardTail =
    QStringLiteral("\rПерезагрузите программу и попробуйте заново.\rЕсли ошибка повторится - обратитесь к разработчику.");

class DmFixture {
 public:
  DmFixture();
  ~DmFixture();

  // Writes Settings.ini in the Data folder, pointing at the test database.
  void writeSettingsIni(const QString& curOC = QStringLiteral("TST01"));
  void writeSettingsIniText(const QByteArray& text);
  // Stores the office settings in the test database (as a configured office has them).
  void storeOfficeSettings(const QString& mainStoreId = QStringLiteral("0000001"));
  // Adds a store customer with a name.
  void addStore(const QString& id, const QString& name);
  // A new data module (the old one, if any, is destroyed first).
  TDataDM& makeDm();
  // A data module connected with office settings in place; fails the test when it cannot connect.
  TDataDM& connectedDm();
  // The sample office (SampleData.h) in the test database, and a data module connected to it.
  TDataDM& officeDm(const QString& curOC = QStringLiteral("TST01"));
  // The first column of the first row of a select, read in a connection of its own.
  fb::Value scalarValue(const QString& sql);
  qint64 scalar(const QString& sql);       // -999 for null
  QString scalarText(const QString& sql);

  TestDatabase db;
  QTemporaryDir dataDir;
  ScriptedSeam seam;
  std::unique_ptr<TDataDM> dm;
};

}  // namespace tvx::test
