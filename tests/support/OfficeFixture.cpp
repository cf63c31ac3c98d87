/*
 * Sets up an office on the fixture's own test database. It writes Settings.ini into the fixture's
 * Data folder, puts office settings and store rows in with direct SQL, and builds the Office over
 * the fixture's scripted seams and dialogs. It also reads single values back through an attachment
 * of its own. connectedOffice and sampleOffice keep the order the office needs: first the settings
 * file and database rows, then the office, then connect.
 */
#include "support/OfficeFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "support/SampleData.h"

namespace tvx::test {

OfficeFixture::OfficeFixture() = default;
// The office is released in the destructor body, so it goes before any member, including the seams
// and dialogs it was built over.
OfficeFixture::~OfficeFixture() { office.reset(); }

void OfficeFixture::writeSettingsIniText(const QByteArray& text) {
  QFile f(dataDir.filePath(QStringLiteral("Settings.ini")));
  // Throws when the file can't be opened or is written short, so a test never starts on a partial
  // Settings.ini.
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) throw std::runtime_error("cannot write Settings.ini");
}

void OfficeFixture::writeSettingsIni(const QString& curOC) {
  // Lines end with CR LF; with the default curOC the last line is "CurOC=TST01\r\n".
  writeSettingsIniText("DataBaseName=" + db.path().toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=" +
                       curOC.toUtf8() + "\r\n");
}

void OfficeFixture::storeOfficeSettings(const QString& mainStoreId) {
  // All settings go in through one execSql call; ID_Length 7 with lead character '0' matches the
  // 7-digit zero-padded numbers the tests use.
  execSql(db.path(),
          {QStringLiteral("execute procedure SP_I_U_SETTING('Main_Store_ID', null, null, null, null, null, '%1', 1, 1)")
               .arg(mainStoreId),
           "execute procedure SP_I_U_SETTING('Markup_Sale', null, 1.25, null, null, null, null, 1, 1)",
           "execute procedure SP_I_U_SETTING('Markup_Retail', null, 1.1, null, null, null, null, 1, 1)",
           "execute procedure SP_I_U_SETTING('Markup_Region', null, 1.05, null, null, null, null, 1, 1)",
           "execute procedure SP_I_U_SETTING('Deduct_Interest', null, 0.13, null, null, null, null, 1, 1)",
           "execute procedure SP_I_U_SETTING('ID_Length', 7, null, null, null, null, null, 1, 1)",
           "execute procedure SP_I_U_SETTING('ID_Lead_Char', null, null, null, null, '0', null, 1, 1)"});
}

void OfficeFixture::addStore(const QString& id, const QString& name) {
  // The price-category row is only inserted when PC_ID 1 is absent, so a second addStore does not
  // clash; the store uses that category for both supply and sale.
  execSql(db.path(),
          {QStringLiteral("insert into CUSTOMERS (CUST_ID, CUST_IS, CUST_STORE_ID, CUST_TYPE) values ('%1', '%1', '%1', 3)").arg(id),
           QStringLiteral("insert into PRICES_CATEGORIES (PC_ID, PC_NAME, PC_CURRENCY, PC_TYPE) "
                          "select 1, 'Base', 643, 1 from RDB$DATABASE where not exists (select 1 from PRICES_CATEGORIES where PC_ID = 1)"),
           QStringLiteral("insert into STORES (STORE_ID, STORE_NAME, STORE_RESP_ID, STORE_SUPLLY_PC, STORE_SALE_PC) "
                          "values ('%1', '%2', '%1', 1, 1)")
               .arg(id, name)});
}

Office& OfficeFixture::makeOffice() {
  // The old office is destroyed before the new one is made over the same seams and dialogs.
  office.reset();
  office = std::make_unique<Office>(seam, participantDialogs, catalogueDialogs, orderDialogs, moneyDialogs, bonusDialogs,
                                    stockReportDialogs, reportDialogs, documents,
                                    QCoreApplication::applicationDirPath(), dataDir.path());
  // The lambda reads the fixture's current office at each call and answers false when there is
  // none, so it keeps working after makeOffice replaces the office.
  participantDialogs.editTransactionActive = [this] { return office && office->core.editTransaction().isActive(); };
  return *office;
}

Office& OfficeFixture::connectedOffice() {
  writeSettingsIni();
  storeOfficeSettings();
  makeOffice();
  // EXPECT rather than ASSERT, so the office is still returned on failure; the seam's messages,
  // joined, show why the connect failed.
  EXPECT_TRUE(office->core.connect()) << seam.texts().join(" | ").toStdString();
  return *office;
}

Office& OfficeFixture::sampleOffice(const QString& curOC) {
  // Unlike connectedOffice, this path does not call storeOfficeSettings.
  fillSampleOffice(db.path());
  writeSettingsIni(curOC);
  makeOffice();
  EXPECT_TRUE(office->core.connect()) << seam.texts().join(" | ").toStdString();
  return *office;
}

fb::Value OfficeFixture::scalarValue(const QString& sql) {
  fb::Attachment att;
  att.attach(db.params());
  fb::Transaction tr(att, true);
  fb::Statement q(tr, sql);
  q.execute();
  return q.field(0);
}

qint64 OfficeFixture::scalar(const QString& sql) {
  const fb::Value v = scalarValue(sql);
  // A null maps to -999, so a test can tell it apart from 0.
  return v.isNull() ? -999 : v.toInt();
}

QString OfficeFixture::scalarText(const QString& sql) { return scalarValue(sql).toString(); }

}  // namespace tvx::test
