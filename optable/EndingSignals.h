#pragma once
// What the commands do when SIGINT, SIGTERM or SIGHUP ends them: the temporary file of a write in
// progress goes, then the process ends by the same signal, so the shell sees the usual status.
#include <csignal>

#include "AtomicFile.h"

inline void RemoveTemporaryAndEnd(int signal) {
  RemovePendingTemporary();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

/// Installs RemoveTemporaryAndEnd for the ending signals, except one the caller's parent chose to
/// ignore (nohup).
inline void EndCleanlyOnSignals() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {
    }, before{};
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    now.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&now.sa_mask);
    sigaction(s, &now, nullptr);
  }
}
