#include "ListModel.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

const QColor Aqua(0, 255, 255);
const QColor FlagRed(255, 0, 0);
const QColor MoneyGreen(192, 220, 192);

// Up to this many runs of adjacent removed rows leave one run at a time; more reset the
// list, since every run moves the rows behind it.
const size_t FewRuns = 8;

int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

double numberOf(QStringView text)
{
    return text::parseNumber(text.toString()).value_or(0);
}

int compareNumbers(double x, double y)
{
    const double r = std::trunc((x - y) * 10000);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

int CompareListTexts(QStringView a, QStringView b, bool asText)
{
    return asText ? -compareText(a, b) : compareNumbers(numberOf(a), numberOf(b));
}

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::setLook(const Look& look)
{
    m_look = look;
    if (!m_order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ListModel::setColumns(const std::vector<ListColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void ListRows::add(const ListRow& row, int columns)
{
    for (int c = 0; c < columns; ++c)
        texts.addField(c < row.cells.size() ? QStringView(row.cells[c]) : QStringView());
    for (const QString& h : row.hidden)
        texts.addField(h);
    texts.endRow();
    marks.resize(size_t(texts.rowCount()), 0);
    marks.back() = row.marked ? 1 : 0;
}

void ListModel::setRows(ListRows rows)
{
    beginResetModel();
    m_rows = std::move(rows.texts);
    m_flags.assign(size_t(m_rows.rowCount()), 0);
    for (size_t i = 0; i < rows.marks.size() && i < m_flags.size(); ++i)
        if (rows.marks[i])
            m_flags[i] = Marked;
    m_order.resize(m_flags.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_selected.clear();
    m_positions.clear();
    m_positionsStale = true;
    endResetModel();
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int id = m_order[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(id, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(column)].alignment | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (m_look.checkBoxes && column == 0)
            return has(id, Checked) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (column == 0 && has(id, Marked))
            return m_look.mark;
        return {};
    case Qt::BackgroundRole:
        if (isTotals(id))
            return MoneyGreen;
        if (has(id, Selected) || (m_look.checkBoxes && has(id, Checked)))
            return Aqua;
        if (index.row() % 2 == 1 && m_look.oddTint.isValid())
            return m_look.oddTint;
        return {};
    case Qt::ForegroundRole:
        if (isFlagged(id))
            return FlagRed;
        return {};
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !m_look.checkBoxes || !index.isValid() || index.column() != 0
        || index.row() >= rowCount())
        return false;
    setChecked(m_order[size_t(index.row())], value.toInt() == Qt::Checked);
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[size_t(section)].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_look.checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

int ListModel::idAt(int position) const
{
    return position >= 0 && position < rowCount() ? m_order[size_t(position)] : -1;
}

int ListModel::positionOf(int id) const
{
    if (id < 0 || size_t(id) >= m_flags.size())
        return -1;
    if (m_positionsStale) {
        m_positions.assign(m_flags.size(), -1);
        for (size_t p = 0; p < m_order.size(); ++p)
            m_positions[size_t(m_order[p])] = int(p);
        m_positionsStale = false;
    }
    return m_positions[size_t(id)];
}

QModelIndex ListModel::indexOf(int id, int column) const
{
    const int position = positionOf(id);
    return position < 0 ? QModelIndex() : index(position, column);
}

QString ListModel::text(int id, int column) const
{
    return column >= 0 && column < columnCount() ? m_rows.text(id, column) : QString();
}

QString ListModel::hiddenValue(int id, int index) const
{
    return index >= 0 ? m_rows.text(id, columnCount() + index) : QString();
}

QStringList ListModel::hiddenValues(int id) const
{
    QStringList out;
    if (id < 0 || id >= m_rows.rowCount())
        return out;
    for (int f = columnCount(); f < m_rows.fieldCount(id); ++f)
        out << m_rows.text(id, f);
    return out;
}

bool ListModel::isChecked(int id) const
{
    return has(id, Checked);
}

void ListModel::setChecked(int id, bool checked)
{
    if (!m_look.checkBoxes || positionOf(id) < 0 || has(id, Checked) == checked)
        return;
    set(id, Checked, checked);
    rowChanged(id);
    emit checkToggled(id, checked);
}

bool ListModel::isMarked(int id) const
{
    return has(id, Marked);
}

void ListModel::setMarked(int id, bool marked)
{
    if (positionOf(id) < 0 || has(id, Marked) == marked)
        return;
    set(id, Marked, marked);
    const QModelIndex at = indexOf(id);
    emit dataChanged(at, at, {Qt::DecorationRole});
}

bool ListModel::isTotals(int id) const
{
    return m_look.totalsRow && m_rows.field(id, columnCount()).isEmpty();
}

bool ListModel::isFlagged(int id) const
{
    if (m_look.flagHidden < 0)
        return false;
    const QStringView flag = m_rows.field(id, columnCount() + m_look.flagHidden);
    return !flag.isEmpty() && flag != u"0";
}

void ListModel::set(int id, Flag f, bool on)
{
    if (on)
        m_flags[size_t(id)] |= f;
    else
        m_flags[size_t(id)] &= std::uint8_t(~f);
}

void ListModel::rowChanged(int id)
{
    const int position = positionOf(id);
    if (position >= 0)
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
}

QStringList ListModel::fieldsOf(const ListRow& row) const
{
    QStringList fields = row.cells.mid(0, columnCount());
    while (fields.size() < columnCount())
        fields << QString();
    return fields + row.hidden;
}

int ListModel::appendRow(const ListRow& row)
{
    const int position = rowCount();
    beginInsertRows(QModelIndex(), position, position);
    const int id = m_rows.appendRow(fieldsOf(row));
    m_flags.push_back(row.marked ? Marked : 0);
    m_order.push_back(id);
    if (!m_positionsStale)
        m_positions.push_back(position);
    endInsertRows();
    return id;
}

void ListModel::writeRow(int id, const ListRow& row)
{
    if (positionOf(id) < 0)
        return;
    m_rows.replaceRow(id, fieldsOf(row));
    rowChanged(id);
}

ListRow ListModel::rowOf(int id) const
{
    ListRow row;
    if (positionOf(id) < 0)
        return row;
    for (int c = 0; c < columnCount(); ++c)
        row.cells << text(id, c);
    row.hidden = hiddenValues(id);
    row.marked = has(id, Marked);
    return row;
}

void ListModel::removeIds(const std::vector<int>& ids)
{
    std::vector<bool> gone(m_flags.size(), false);
    for (int id : ids)
        if (id >= 0 && size_t(id) < gone.size()) {
            gone[size_t(id)] = true;
            m_flags[size_t(id)] &= std::uint8_t(~(Checked | Selected));
        }
    // Runs of adjacent positions to remove, first to last.
    std::vector<std::pair<int, int>> runs;
    for (int p = 0; p < int(m_order.size()); ++p) {
        if (!gone[size_t(m_order[size_t(p)])])
            continue;
        if (!runs.empty() && runs.back().second == p - 1)
            runs.back().second = p;
        else
            runs.emplace_back(p, p);
    }
    if (runs.empty())
        return;
    std::erase_if(m_selected, [&](int id) { return gone[size_t(id)]; });
    if (runs.size() <= FewRuns) {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows(QModelIndex(), run->first, run->second);
            m_order.erase(m_order.begin() + run->first, m_order.begin() + run->second + 1);
            m_positionsStale = true;
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    std::erase_if(m_order, [&](int id) { return gone[size_t(id)]; });
    m_positionsStale = true;
    // The view forgets its selection in a reset without telling.
    for (int id : m_selected)
        set(id, Selected, false);
    m_selected.clear();
    endResetModel();
}

void ListModel::setSelectedIds(const std::vector<int>& ids)
{
    const std::vector<int> before = std::exchange(m_selected, {});
    for (int id : before)
        set(id, Selected, false);
    for (int id : ids)
        if (positionOf(id) >= 0) {
            set(id, Selected, true);
            m_selected.push_back(id);
        }
    for (int id : before)
        rowChanged(id);
    for (int id : m_selected)
        rowChanged(id);
}

int ListModel::checkAll(bool checked)
{
    if (!m_look.checkBoxes)
        return 0;
    for (int id : m_order)
        set(id, Checked, checked);
    if (!m_order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return checked ? rowCount() : 0;
}

int ListModel::invertChecks()
{
    if (!m_look.checkBoxes)
        return 0;
    int checked = 0;
    for (int id : m_order) {
        set(id, Checked, !has(id, Checked));
        checked += has(id, Checked) ? 1 : 0;
    }
    if (!m_order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return checked;
}

void ListModel::sortBy(int column, bool asText, bool negate)
{
    if (column < 0 || column >= columnCount())
        return;
    const int sign = negate ? -1 : 1;
    reorder([&](std::vector<int>::iterator begin, std::vector<int>::iterator end) {
        if (asText) {
            std::stable_sort(begin, end, [&](int a, int b) {
                return sign * -compareText(m_rows.field(a, column), m_rows.field(b, column)) < 0;
            });
            return;
        }
        // Each text is read as a number once, not at every comparison.
        std::vector<double> numbers(m_flags.size(), 0);
        for (auto it = begin; it != end; ++it)
            numbers[size_t(*it)] = numberOf(m_rows.field(*it, column));
        std::stable_sort(begin, end, [&](int a, int b) { return sign * compareNumbers(numbers[size_t(a)], numbers[size_t(b)]) < 0; });
    });
}

void ListModel::sortWith(int column, const std::function<bool(QStringView a, QStringView b)>& before)
{
    if (column < 0 || column >= columnCount())
        return;
    reorder([&](std::vector<int>::iterator begin, std::vector<int>::iterator end) {
        std::stable_sort(begin, end, [&](int a, int b) { return before(m_rows.field(a, column), m_rows.field(b, column)); });
    });
}

void ListModel::reorder(const std::function<void(std::vector<int>::iterator, std::vector<int>::iterator)>& sort)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> ids;
    for (const QModelIndex& i : before)
        ids.push_back(idAt(i.row()));
    // A stable sort: rows that compare equal keep their order, and a comparison that is not
    // transitive (numbers within 0.0001 are equal) cannot send it out of bounds.
    const auto rowsEnd = std::stable_partition(m_order.begin(), m_order.end(), [this](int id) { return !isTotals(id); });
    sort(m_order.begin(), rowsEnd);
    m_positionsStale = true;
    QModelIndexList after;
    for (size_t i = 0; i < ids.size(); ++i)
        after << index(positionOf(ids[i]), before[int(i)].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
