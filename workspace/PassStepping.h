#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;

// A pass taken statement by statement (the window's stepper), or the macro processor taken source
// line by source line. Neither has a second, resumable form: a stepper runs it again from its
// start and has it stop at a moment, so what it shows is exactly what the whole run makes up to
// there. Pass 1 reads the source again while names used ahead of their definition settle; only
// its last reading is stepped.

/// Thrown out of a pass at the moment its PassStepping names; the workspace then holds what the
/// pass had made up to that moment.
struct StepReached {};

/// Watches a pass through Workspace::Stepping: the pass calls BeginReading before the first
/// statement of each reading of its input and Reached after each statement it takes. A moment
/// counts the statements taken: 0 before the first. The macro step is watched through the same
/// pointer with `macroStep` set: the processor calls BeginReading before its first source line and
/// ReachedLine after each (and calls nothing when pass 1 runs it under a pass's watcher).
struct PassStepping {
  /// Watching the macro processor rather than a pass.
  bool macroStep = false;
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
  // The macro processor's tables at the moment reached (also counted for a pass, unchanged there):
  // what the line just read added.
  std::int32_t expandedBefore = 0;  ///< lines of Macro.Expanded before it: [expandedBefore, Count()) are its
  std::int32_t namtabBefore = 0;    ///< NAMTAB rows before it (a definition's MEND adds one)
  std::int32_t deftabBefore = 0;    ///< DEFTAB rows before it (each line a definition keeps adds one)
  bool invoked = false;             ///< it filled ARGTAB: an invocation

  /// Before the first statement of a reading. Throws StepReached at moment 0 of the stop reading.
  void BeginReading(const Workspace& ws);
  /// After a statement; pass 2 gives the text record it is gathering. Throws StepReached at the
  /// stop moment.
  void Reached(const Workspace& ws, std::string_view textStart = {}, std::string_view textCode = {});
  /// After the macro processor has read source line `line` (from 1), expansion included;
  /// `invoked`: the line was an invocation whose arguments ARGTAB shows. Throws StepReached at the
  /// stop moment.
  void ReachedLine(const Workspace& ws, std::int32_t line, bool invoked);

 private:
  void Note(const Workspace& ws, bool statement, std::string_view textStart, std::string_view textCode);
  std::int32_t symNow_ = 0, litNow_ = 0, expandedNow_ = 0, namtabNow_ = 0, deftabNow_ = 0;
};
