#include "OperatorChange.h"

OperatorChange& OperatorChange::notifier()
{
    static OperatorChange instance;
    return instance;
}
