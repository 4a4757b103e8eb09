#pragma once

#include <QFont>
#include <QString>

namespace report {

// The family layouts get when they name none, and that 宋体, SimSun, 黑体, Tahoma and
// Arial stand for: the receipts are Chinese and those fonts are not on this system.
QString defaultFontFamily();
// Registers the substitutions once; called before anything is painted.
void installFontSubstitutions();
// The font of a text object, sized for painting in 0.01 mm units.
QFont reportFont(const QString& family, double pointSize, bool bold, bool italic, bool underline);

} // namespace report
