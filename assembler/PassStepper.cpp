/*
 * Start measures one full run of the pass, and later moves replay it up to a chosen moment. Run
 * hooks at_ into the workspace for that run only. A StepReached thrown inside ends the run
 * quietly.
 */
#include "PassStepper.h"

#include "Assembler.h"
#include "MacroProcessor.h"
#include "Workspace.h"

namespace {

// Lets the pass (or the macro processor) watch itself for the time of one run, also when it throws.
class Watching {
 public:
  Watching(Workspace& ws, PassStepping& stepping) : ws_(ws) { ws_.Stepping = &stepping; }
  ~Watching() { ws_.Stepping = nullptr; }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

 private:
  Workspace& ws_;
};

}  // namespace

void PassStepper::Run(int stopReading, std::int32_t stopMoment) {
  at_ = PassStepping{};
  at_.stopReading = stopReading;
  at_.stopMoment = stopMoment;
  at_.macroStep = pass_ == kMacroStep;
  Watching watching(ws_, at_);
  try {
    if (pass_ == kMacroStep)
      AssembleMacros(ws_);
    else if (pass_ == 1)
      AssemblePass1(ws_);
    else
      AssemblePass2(ws_);
  } catch (const StepReached&) {
  }
}

bool PassStepper::Start() {
  if (pass_ == 2 && !ws_.Pass1Ok) {
    AssemblePass2(ws_);  // says why not
    return false;
  }
  Run(0, 0);
  // Copied now, since the GoTo below makes Run reset at_.
  readings_ = at_.reading;
  moments_ = at_.moment;
  lines_ = at_.lines;
  if (readings_ == 0 || moments_ == 0) return false;
  GoTo(0);
  return true;
}

void PassStepper::GoTo(std::int32_t m) {
  // With 5 moments, -2 becomes 0 and 9 becomes 6, which Finished() reads as past the end.
  moment_ = m < 0 ? 0 : m > moments_ ? moments_ + 1 : m;
  Run(Finished() ? 0 : readings_, moment_);
}

void PassStepper::RunToLine(std::int32_t line) {
  // Moments count from 1, so entry 0 of lines_ is skipped.
  for (std::int32_t m = 1; m <= moments_; ++m)
    if (static_cast<std::size_t>(m) < lines_.size() && lines_[static_cast<std::size_t>(m)] >= line) return GoTo(m);
  RunToEnd();
}
