#pragma once
// Lays a template out on pages: the bands in their order, the data band once per row of its data
// set (and the detail band once per row of the detail data set under each master row), page
// breaks with the page header and footer on every page, fields that grow with their text and flow
// over pages, sums and counts, highlighted rows, and the copies of each page side by side.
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

// `data` by the names the template uses (compared without case). Throws std::runtime_error when
// the template reads a data set that is not given or a column the data set does not have.
RenderedDocument layoutReport(const ReportTemplate& tpl, const QHash<QString, ReportDataSet*>& data,
                              const Variables& variables, const QString& title, const QDateTime& now);

}  // namespace tvx::printing
