#pragma once

#include "ui/ListWindow.h"

#include <functional>
#include <optional>

class QString;
class QWidget;

namespace masterdata {

// Whether a batch command has rows to work on: the list is not empty and a row is checked or selected.
bool batchAllowed(const ListWindow& list);

// Applies `change` to the checked rows (the selected row when none is checked) under the progress
// window, keyed by the hidden value at idHidden, and rewrites each changed row with `freshRow` (kept
// as it was when that has none); a refused row adds "<code>：修改失败！" (code at codeHidden). Then
// tells "修改成功！", or hands the failure lines to `showFailures`. Nothing at all without rows.
void updateCheckedRows(ListWindow& list, int idHidden, int codeHidden, const std::function<bool(qint64 id)>& change,
                       const std::function<std::optional<ListRow>(qint64 id)>& freshRow,
                       void (*showFailures)(QWidget* owner, const QString& lines));

// The row of a record loaded afresh by `load`, written by `toRow`; none when the record is gone.
template <class Load, class ToRow>
std::function<std::optional<ListRow>(qint64 id)> freshRowOf(Load load, ToRow toRow)
{
    return [load, toRow](qint64 id) -> std::optional<ListRow> {
        if (const auto record = load(id))
            return toRow(*record);
        return std::nullopt;
    };
}

// After "是否确定删除？" is answered yes, deletes the checked rows (the selected row when none is
// checked) through `remove`, keyed by the hidden value at idHidden; the refused ones stay and their
// failure lines (code at codeHidden) go to `showFailures`. Nothing at all without rows.
void deleteCheckedRows(ListWindow& list, int idHidden, int codeHidden, const std::function<bool(qint64 id)>& remove,
                       void (*showFailures)(QWidget* owner, const QString& lines));

} // namespace masterdata
