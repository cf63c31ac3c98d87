#pragma once
// The countries offered in the distributor dialog, in the order the list shows them. The
// country is stored as the text of the chosen entry, so the texts must never change: stored
// rows may already hold "Государство Палестина" with its trailing tab.
#include <QStringList>

namespace tvx {

// The 197 entries.
const QStringList& countryNames();

}  // namespace tvx
