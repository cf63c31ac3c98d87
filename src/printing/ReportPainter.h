#pragma once
// Draws laid-out pages with QPainter on a paged device: the PDF writer, a printer, the preview.
#include <QPagedPaintDevice>
#include <QPainter>

#include "printing/RenderedDocument.h"

namespace tvx::printing {

// Draws one page; the painter's transform maps layout units to the device, whose resolution is
// `dpi` (the fonts are sized for it).
void paintPage(QPainter& painter, const RenderedPage& page, double dpi);

// Draws every page of `doc` on `device`, on which `painter` is active, starting a new device page
// for each page after the first. The device's page must already have the document's size and
// orientation, with the origin at the paper's corner.
void paintDocument(QPainter& painter, QPagedPaintDevice& device, const RenderedDocument& doc);

}  // namespace tvx::printing
