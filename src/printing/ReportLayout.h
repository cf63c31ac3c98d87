#pragma once
// Lays a template out on pages: the bands in their order, the data band once per row of its data
// set (and the detail band once per row of the detail data set under each master row), page
// breaks with the page header and footer on every page, fields that grow with their text and flow
// over pages, sums and counts, highlighted rows, and the copies of each page side by side.
//
// No text is dropped: a field that grows ("stretch") wraps its words and grows with its band, the
// band and those below moving down; a field of fixed size sets its text in a smaller font until it
// fits, down to kMinFontSize, and only then wraps. A number is shrunk, never wrapped. A field that
// still does not fit is drawn whole and listed in RenderedDocument::unfit.
#include <QDateTime>
#include <QHash>
#include <QString>

#include "printing/RenderedDocument.h"
#include "printing/ReportData.h"
#include "printing/ReportTemplate.h"

namespace tvx::printing {

// The space between a field's frame and its text, in layout units.
inline constexpr double kPaddingX = 2;
inline constexpr double kPaddingY = 1;
// The smallest size, in points, a field's font is shrunk to so that its text fits (a field whose own
// size is smaller keeps its own).
inline constexpr double kMinFontSize = 6;
// The step of the shrinking, in points.
inline constexpr double kFontStep = 0.5;

// Whether a field's text is a number ("1 234,50", "-12.00 р.", "357600.00"): numbers are never
// wrapped or cut, they shrink to fit.
bool isNumberText(const QString& text);

// `data` by the names the template uses (compared without case). Throws std::runtime_error when
// the template reads a data set that is not given or a column the data set does not have.
RenderedDocument layoutReport(const ReportTemplate& tpl, const QHash<QString, ReportDataSet*>& data,
                              const Variables& variables, const QString& title, const QDateTime& now);

}  // namespace tvx::printing
