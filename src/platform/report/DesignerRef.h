#pragma once

#include <QList>

namespace report {

// Where an object sits in a layout while it is designed: its page, its index on the page
// and, for an object inside a lines band, its index among the band's children.
struct DesignerRef
{
    int page = -1;
    int index = -1;
    int child = -1;

    bool isValid() const { return page >= 0 && index >= 0; }
    bool isChild() const { return child >= 0; }
    friend bool operator==(const DesignerRef&, const DesignerRef&) = default;
    friend auto operator<=>(const DesignerRef&, const DesignerRef&) = default;
};

using DesignerRefs = QList<DesignerRef>;

} // namespace report
