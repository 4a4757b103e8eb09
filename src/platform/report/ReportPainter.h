#pragma once

#include "PreparedReport.h"

class QPainter;

namespace report {

// The one paint path for preview, print, PDF and images. Paints the page with its paper's
// top-left corner at the painter's origin; dotsPerMm is the device's resolution.
void paintPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);

} // namespace report
