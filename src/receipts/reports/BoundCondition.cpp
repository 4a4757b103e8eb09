#include "BoundCondition.h"

QString LikePiece(const QString& column)
{
    return QStringLiteral(" %1 like '%' || ? || '%'").arg(column);
}
