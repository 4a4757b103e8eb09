#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The desktop file id ("libreoffice-calc.desktop") of the application the freedesktop.org
// desktop opens a file of one of `mimeTypes` with, by the MIME applications rules: the
// first installed default of the mimeapps.list files (desktop-specific ones first), else an
// added association, else one the installed applications declare (mimeinfo.cache), never
// one a list removes. The folders are the XDG ones of the environment. Empty when the
// desktop has none: its opener would then fail, whatever it answers.
QString desktopApplicationFor(const QStringList& mimeTypes);

} // namespace sys
