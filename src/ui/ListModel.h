#pragma once

#include "platform/text/TextTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// One column of a list; left-aligned columns sort as text, others as numbers.
struct ListColumn
{
    QString caption;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// One list row: the visible cells, then the hidden values (the first hidden value is the
// row's integer key in every list that has one). `marked` shows the list's mark icon.
struct ListRow
{
    QStringList cells;
    QStringList hidden;
    bool marked = false;
};

// Rows as a load hands them to a list: the texts (each row its cells, then its hidden
// values) and, where a list marks rows, one byte per row (non-zero: marked).
struct ListRows
{
    text::TextTable texts;
    std::vector<std::uint8_t> marks;
    void add(const ListRow& row, int columns);
};

// The rows of a list, held once: the texts compactly in a TextTable (cells, then hidden
// values), a flag byte per row, and the display order as a permutation of the stored rows,
// so sorting and removing never move or copy texts. Colours, check marks, the mark icon and
// alignments are computed in data(). Rows are addressed two ways: a position (the row as
// shown, 0-based) and an id (the stored row, stable across sorts and removals).
class ListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Look
    {
        bool checkBoxes = false;
        int flagHidden = -1;    // hidden value whose text other than "" and "0" draws the row red
        bool totalsRow = false; // a row whose first hidden value is empty is the totals row
        QColor oddTint;         // background of every second row
        QIcon mark;             // the icon of marked rows
    };

    explicit ListModel(QObject* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    void setColumns(const std::vector<ListColumn>& columns);
    const std::vector<ListColumn>& columns() const { return m_columns; }

    // Replaces every row; the order is the table's.
    void setRows(ListRows rows);
    void clear() { setRows(ListRows()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int idAt(int position) const;
    int positionOf(int id) const; // -1 for a removed or unknown row
    QModelIndex indexOf(int id, int column = 0) const;

    QString text(int id, int column) const;
    QString hiddenValue(int id, int index) const;
    QStringList hiddenValues(int id) const;
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    bool isMarked(int id) const;
    void setMarked(int id, bool marked);
    bool isTotals(int id) const;
    bool isFlagged(int id) const;

    int appendRow(const ListRow& row);
    void writeRow(int id, const ListRow& row); // the check mark stays
    ListRow rowOf(int id) const;
    // Removes the rows in one pass over the list, whatever their number and order. A few
    // runs of adjacent rows leave as such; many scattered ones reset the list, which clears
    // the view's selection and current row (the caller picks the row to select).
    void removeIds(const std::vector<int>& ids);

    // The rows the view has selected, drawn aqua by data() like checked rows.
    void setSelectedIds(const std::vector<int>& ids);

    // Every row checked, unchecked or inverted; returns the number of checked rows.
    int checkAll(bool checked);
    int invertChecks();

    // Orders the rows by a column with CompareListTexts; `negate` reverses the result as the
    // shared sort flag does. Totals rows stay last.
    void sortBy(int column, bool asText, bool negate);
    // Orders the rows by a column with the caller's "a goes before b"; totals rows stay last.
    void sortWith(int column, const std::function<bool(QStringView a, QStringView b)>& before);

signals:
    // A row's check box changed through the view or setChecked().
    void checkToggled(int id, bool checked);

private:
    enum Flag : std::uint8_t { Checked = 1, Marked = 2, Selected = 4 };
    bool has(int id, Flag f) const { return id >= 0 && size_t(id) < m_flags.size() && (m_flags[size_t(id)] & f); }
    void set(int id, Flag f, bool on);
    void rowChanged(int id);
    QStringList fieldsOf(const ListRow& row) const;
    // Runs `sort` on the rows other than totals rows, keeping selection and current row.
    void reorder(const std::function<void(std::vector<int>::iterator, std::vector<int>::iterator)>& sort);

    Look m_look;
    std::vector<ListColumn> m_columns;
    text::TextTable m_rows;
    std::vector<std::uint8_t> m_flags;
    std::vector<int> m_order; // position → id
    std::vector<int> m_selected; // ids with the Selected flag
    mutable std::vector<int> m_positions; // id → position, rebuilt when stale
    mutable bool m_positionsStale = false;
};

// The sort's comparison of two cell texts: as text, CompareText folding only a–z, the
// result negated; as numbers, (a − b) × 10000 truncated (unreadable cells count as 0).
int CompareListTexts(QStringView a, QStringView b, bool asText);
inline int CompareListTexts(const QString& a, const QString& b, bool asText)
{
    return CompareListTexts(QStringView(a), QStringView(b), asText);
}
