#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// How far a piece of work has come (done of total); false asks it to stop.
using WorkProgress = std::function<bool(qint64 done, qint64 total)>;

// Runs `work` on a thread of its own while the progress window shows `text`, how far the
// work has come and 取消; the other windows take no input meanwhile, and the window's
// thread keeps drawing. 取消 makes the progress answer false, and the work is expected to
// stop soon after. Returns false when the user cancelled (whatever the work then threw is
// dropped), true when the work ended on its own; rethrows what it threw then.
bool RunCancellable(const QString& text, const std::function<void(const WorkProgress&)>& work);
