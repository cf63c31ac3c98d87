#pragma once
// The print preview of a report, and the report of the log window's text.
#include <QString>

#include "printing/Report.h"

class QPrintPreviewDialog;
class QWidget;

namespace tvx::printing {

// The print preview (Qt's QPrintPreviewDialog): zoom, page navigation, print on the default
// printer, save as PDF; its title is the report's title. Modal; returns when closed.
void showPreview(Report& report, QWidget* parent = nullptr);

// The preview window of showPreview, not yet shown (for callers that place it themselves and for
// tests); `report` must outlive it. Its "Сохранить в PDF" action (object name "actSavePdf") asks
// for a file name and writes the report there.
QPrintPreviewDialog* makePreview(Report& report, QWidget* parent = nullptr);

// Form 19: the log window's text as a report (Courier New Cyr), running on over as many pages as it needs.
Report logReport(const QString& text);

}  // namespace tvx::printing
