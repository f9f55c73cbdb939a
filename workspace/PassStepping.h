#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;

// A pass taken statement by statement (the window's stepper). The passes have no second, resumable
// form: a stepper runs the pass again from its start and has it stop at a moment, so what it
// shows is exactly what the whole pass makes up to there. Pass 1 reads the source again while
// names used ahead of their definition settle; only its last reading is stepped.

/// Thrown out of a pass at the moment its PassStepping names; the workspace then holds what the
/// pass had made up to that moment.
struct StepReached {};

/// Watches a pass through Workspace::Stepping: the pass calls BeginReading before the first
/// statement of each reading of its input and Reached after each statement it takes. A moment
/// counts the statements taken: 0 before the first.
struct PassStepping {
  /// Where to stop: moment `stopMoment` of reading `stopReading` (from 1); 0: never, only count.
  int stopReading = 0;
  std::int32_t stopMoment = 0;

  /// What the pass has come to: its reading and the moment in it.
  int reading = 0;
  std::int32_t moment = 0;
  /// The source line of each moment's statement in the current reading (moment 0: 0).
  std::vector<std::int32_t> lines;

  // At the moment reached:
  std::int32_t record = -1;    ///< the statement's index in Workspace::Records; -1: none
  std::int32_t symBefore = 0;  ///< SymCount before it: SYMtab rows [symBefore, SymCount) are its
  std::int32_t litBefore = 0;  ///< LitCount before it
  std::string textStart;       ///< pass 2: the text record being gathered, its address
  std::string textCode;        ///< and its code so far

  /// Before the first statement of a reading. Throws StepReached at moment 0 of the stop reading.
  void BeginReading(const Workspace& ws);
  /// After a statement; pass 2 gives the text record it is gathering. Throws StepReached at the
  /// stop moment.
  void Reached(const Workspace& ws, std::string_view textStart = {}, std::string_view textCode = {});

 private:
  void Note(const Workspace& ws, std::string_view textStart, std::string_view textCode);
  std::int32_t symNow_ = 0, litNow_ = 0;
};
