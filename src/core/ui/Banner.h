#pragma once

#include <QPixmap>

// The banner across the top of the login dialog and the about box.
QPixmap BannerPixmap(int width, int height);
