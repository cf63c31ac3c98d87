// New customers on the embedded engine: a store and a distributor created through the operations
// are found, chosen and ordered for at once, whether they were created on this workstation or
// on another one working on the same database file.
#include <gtest/gtest.h>

#include "support/NewCustomers.h"

using namespace tvx;
using namespace tvx::test;

namespace {

class NewCustomersTest : public ::testing::Test, public OfficeFixture {};

TEST_F(NewCustomersTest, CreatedOnThisWorkstation) {
  sampleOffice();
  expectNewCustomersFoundAtOnce(*this, *this, {"0000050", "0000200"});
}

TEST_F(NewCustomersTest, CreatedOnAnotherWorkstation) {
  sampleOffice();
  OfficeFixture other;
  other.writeSettingsIniText("DataBaseName=" + db.path().toUtf8() + "\r\nDBLogin=SYSDBA\r\nDBPassword=masterkey\r\nCurOC=OTH\r\n");
  ASSERT_TRUE(other.makeOffice().core.connect()) << other.seam.texts().join(" | ").toStdString();
  expectNewCustomersFoundAtOnce(other, *this, {"0000050", "0000200"});
}

}  // namespace
