#pragma once
// The office (core and subsystems) on a fresh test database, with scripted seams and a Data
// folder of its own.
#include <QTemporaryDir>
#include <memory>

#include "app/Office.h"
#include "support/DbFixture.h"
#include "support/ScriptedSeam.h"

namespace tvx::test {

// The standard tail of an operation's failure message.
inline const QString kStandardTail =
    QStringLiteral("\rПерезагрузите программу и попробуйте заново.\rЕсли ошибка повторится - обратитесь к разработчику.");
// The tail in its place when another workstation held the same rows.
inline const QString kLockConflictTail =
    QStringLiteral("\rТе же остатки или тот же документ сейчас изменяются на другом рабочем месте.\r"
                   "Попробуйте еще раз через несколько секунд.");

class OfficeFixture {
 public:
  OfficeFixture();
  ~OfficeFixture();

  // Writes Settings.ini in the Data folder, pointing at the test database.
  void writeSettingsIni(const QString& curOC = QStringLiteral("TST01"));
  void writeSettingsIniText(const QByteArray& text);
  // Stores the office settings in the test database (as a configured office has them).
  void storeOfficeSettings(const QString& mainStoreId = QStringLiteral("0000001"));
  // Adds a store customer with a name.
  void addStore(const QString& id, const QString& name);
  // A new office (the old one, if any, is destroyed first).
  Office& makeOffice();
  // An office connected with office settings in place; fails the test when it cannot connect.
  Office& connectedOffice();
  // The sample office (SampleData.h) in the test database, and an office connected to it.
  Office& sampleOffice(const QString& curOC = QStringLiteral("TST01"));
  // The first column of the first row of a select, read in a connection of its own.
  fb::Value scalarValue(const QString& sql);
  qint64 scalar(const QString& sql);       // -999 for null
  QString scalarText(const QString& sql);

  TestDatabase db;
  QTemporaryDir dataDir;
  ScriptedSeam seam;
  ScriptedParticipantDialogs participantDialogs;
  ScriptedCatalogueDialogs catalogueDialogs;
  ScriptedOrderDialogs orderDialogs;
  ScriptedMoneyDialogs moneyDialogs;
  ScriptedBonusDialogs bonusDialogs;
  ScriptedStockReportDialogs stockReportDialogs;
  ScriptedReportDialogs reportDialogs;
  ScriptedDocumentSink documents;
  std::unique_ptr<Office> office;
};

}  // namespace tvx::test
