#pragma once

#include "Query.h"

#include <QDate>
#include <QString>

namespace db {

// Keyword searches match the typed text literally: LIKE's wildcards and the escape
// character in it are escaped, and every pattern carries "escape '\'".

// No field the program keeps is longer; a longer keyword is cut here, which also keeps the
// pattern far below SQLite's limit on LIKE patterns.
constexpr int KeywordMaxLength = 500;

// "%<keyword>%" for a substring match, the keyword cut at its first NUL and to
// KeywordMaxLength, and escaped.
QString containsPattern(const QString& keyword);
// "<column> like ? escape '\'": bind containsPattern() to it.
QString likeParam(const QString& column);

// Whole days from `from` to `to` as a range that an index on the column serves:
// "<column> >= ? and <column> < ?" with dayRangeParams(). Stored dates are ISO texts, so a
// value with a time of day still falls inside its day.
QString dayRangeSql(const QString& column);
Params dayRangeParams(const QDate& from, const QDate& to);
// The whole calendar month of a day.
Params monthRangeParams(const QDate& day);

// A table or column name as a quoted SQL identifier: "name", inner quotes doubled.
QString quotedName(const QString& name);

} // namespace db
