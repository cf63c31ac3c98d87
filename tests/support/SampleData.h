#pragma once
// A small office in a test database: price categories, stores, distributors, series, goods,
// prices, orders with lines, finances, payups and bonuses in the current period.
#include <QString>

namespace tvx::test {

// Fills the database at `path` (made from the program's scripts) with the sample office.
void fillSampleOffice(const QString& path);
// The stock balances its orders give the main store (each order sends 2 of article 1001 and 1 of
// 1002 to a distributor), so that the stock check is clean.
void addSampleStock(const QString& path);

// Numbers and keys of the sample, for the tests' expectations.
namespace sample {
inline const QString kMainStore = QStringLiteral("0000001");
inline const QString kLeninStore = QStringLiteral("0000002");
inline const QString kSupplier = QStringLiteral("0000009");
inline const QString kIvanova = QStringLiteral("0000100");   // distributor, first level
inline const QString kPetrov = QStringLiteral("0000101");    // newcomer sponsored by Ivanova
inline constexpr int kOrderK115 = 1;    // coefficient 1.15: lines 2 x 99.99 and 1 x 50.00
inline constexpr int kOrderPlain = 2;   // no correction
inline constexpr int kOrderOldPeriod = 3;
}  // namespace sample

}  // namespace tvx::test
