#pragma once

#include <QString>
#include <atomic>
#include <functional>

// How far the work got: `done` of `total` (0 when the total is not known). On the work's
// thread.
using WorkProgress = std::function<void(qint64 done, qint64 total)>;
using CancellableWork = std::function<void(const std::atomic<bool>& cancel, const WorkProgress& progress)>;

// Runs `work` on a thread of its own while the progress window shows `text` with 取消 and
// the event loop runs: the program's windows keep painting but take no input meanwhile.
// 取消, or the program being ended, raises the flag handed to the work; the call returns
// once the work has returned. False when the flag was raised (what the work then threw is
// dropped); true when the work ended on its own, and what it threw then is thrown again here.
bool RunCancellable(const QString& text, const CancellableWork& work);
