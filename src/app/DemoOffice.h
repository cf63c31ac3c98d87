#pragma once
// A small, believable office to explore the program with: the office's own store, a second store
// and a supplier; a sponsor tree of forty distributors; goods in three series with prices in two
// categories; supply orders that bring the stock in and distributors' orders over the last three
// months, saved through the same server procedures as the program's own; a few payments between
// the stores and last month's bonuses. Made by `tovarix --create-database NAME --demo`.
#include "data/fb/Fb.h"

namespace tvx {

// Fills a database just created from the program's scripts; throws fb::Error on failure (the
// caller then removes the database).
void fillDemoOffice(const fb::ConnectParams& params);

}  // namespace tvx
