#pragma once
#include <cstdint>

#include "PassStepping.h"

struct Workspace;

/// One of the two passes taken statement by statement on a workspace, or the macro step
/// (AssembleMacros) taken source line by source line. Each move runs the pass again from its start
/// up to the moment asked for (PassStepping.h), so every moment shows exactly what the whole pass
/// makes up to there; a source of N statements costs O(N) a move, O(N^2) to step through, which is
/// nothing for a learner's program. The whole pass is untouched by it.
class PassStepper {
 public:
  /// The pass number that names the macro step.
  static constexpr int kMacroStep = 0;

  /// pass: 1 or 2, or kMacroStep.
  PassStepper(Workspace& ws, int pass) : ws_(ws), pass_(pass) {}

  /// Runs the pass whole to count its statements, then goes back to moment 0 (nothing taken
  /// yet). False, with the workspace as the whole pass leaves it, when there is nothing to step:
  /// pass 2 before a pass 1 without errors (the pass's own refusal is shown), no statement, or
  /// for the macro step a source the processor has no work in (SourceDefinesMacros).
  /// A ConversionError of the pass leaves it as the whole pass would.
  bool Start();

  int Pass() const { return pass_; }
  /// The statements taken so far, of Moments() in the pass; for the macro step, the source lines.
  std::int32_t Moment() const { return moment_; }
  std::int32_t Moments() const { return moments_; }
  /// Past the last statement: the pass has run whole.
  bool Finished() const { return moment_ > moments_; }

  /// The pass up to moment m (0 .. Moments()); past the last, the whole pass.
  void GoTo(std::int32_t m);
  void Step() { GoTo(moment_ + 1); }
  void Restart() { GoTo(0); }
  void RunToEnd() { GoTo(moments_ + 1); }
  /// Up to the first statement on source line `line` or after it (the caret's line); to the end
  /// when none is.
  void RunToLine(std::int32_t line);

  /// What the pass had at the moment reached (record, rows added, the text record being gathered).
  const PassStepping& At() const { return at_; }

 private:
  void Run(int stopReading, std::int32_t stopMoment);

  Workspace& ws_;
  int pass_;
  int readings_ = 0;          // pass 1 reads the source again while forward names settle
  std::int32_t moments_ = 0;  // statements of the stepped (last) reading
  std::int32_t moment_ = 0;
  std::vector<std::int32_t> lines_;  // each moment's source line
  PassStepping at_;
};
