#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Expression.h"

struct Workspace;

// Names that EQU, RESB, RESW, RESF and ORG use before the statement that defines them
// (TOTAL EQU COUNT+1 above COUNT EQU 10; BUFFER RESB LEN above LEN EQU 4096). Pass 1 runs again
// while it meets such names: each run takes the values the run before found for them, with their
// types, until a run needs no value it lacks and every value it took is the one the name ends with.
// A run that learns nothing new is the last: what it still lacks is an error on its line, a name
// never defined or one whose value goes round through itself. A source without such names is
// read once, as before.

/// What the runs of pass 1 know of the names used ahead of their definition.
class ForwardState {
 public:
  /// Begins a run; `last` tells that it may put nothing off.
  void BeginRun(bool last);
  /// Whether this run reports what it lacks instead of putting it off.
  bool Last() const { return last_; }

  /// The value a name (not defined above, in the section being read) got in the run before, as
  /// pass 1 counts it; Undefined when it had none. Either way the name is looked for at the end of
  /// this run, and a value taken is checked there.
  NameValue Find(const Workspace& ws, std::string_view name);
  /// A statement put off until its operand's names have values; an EQU names its label, which has
  /// no value in this run.
  void PutOff(const Workspace& ws, std::string_view label);
  /// Whether a name was an EQU put off in the run before: a name that is defined but never gets a
  /// value goes round through itself.
  bool WasPutOff(const Workspace& ws, std::string_view name) const;

  /// The end of a run, before program blocks are laid out: the values this run gave the names asked
  /// for. In the last run, a value that was taken and not kept is reported on the line that took it.
  void EndRun(Workspace& ws);
  /// Whether the run just ended stands: nothing put off, every value taken kept.
  bool Settled() const { return putOff_.empty() && held_; }
  /// Whether the run just ended found values the run before had not: another run can use them.
  bool Learned() const { return learned_; }

 private:
  using Key = std::string;  // the section's number, a NUL, the name
  struct Taken {
    Key key;
    NameValue value;
    int line;  // the 0-based source line that took it
  };
  static Key KeyOf(const Workspace& ws, std::string_view name);

  bool last_ = false;
  std::unordered_map<Key, NameValue> known_;  // what the run before found
  std::unordered_set<Key> asked_;             // the names this run looked for
  std::vector<Taken> taken_;
  std::unordered_set<Key> putOff_, putOffBefore_;
  bool held_ = true;
  bool learned_ = false;
};

/// Whether an operand names something that is not (yet) defined: only then do the passes look
/// ahead for it.
bool NamesSomethingUndefined(const Workspace& ws, std::string_view operand);

/// Evaluates an operand of EQU, RESB, RESW, RESF or ORG in pass 1, a name not defined above taking
/// its value from the run before (see ForwardState).
ExprResult EvaluateAhead(const Workspace& ws, std::string_view operand, ForwardState& forward);

/// After an evaluation that met an undefined name: true when this run puts the statement off (it
/// is not the last; `label` names an EQU's label); otherwise writes the error line, the name
/// followed by `undefinedSuffix`, or by the message of a value that goes round through itself.
bool PutOffOrReport(Workspace& ws, ForwardState& forward, const ExprResult& result, std::string_view label,
                    std::string_view undefinedSuffix);

/// EQU whose operand names something not defined above (CurLabel set): the value and its type as
/// EQU gives them, or the statement put off (its label without a value in this run), or an error.
void EquAheadStep(Workspace& ws, ForwardState& forward, std::string_view raw);

/// The count of RESB, RESW or RESF whose operand names something not defined above: false after an
/// error line; a statement put off counts 0.
bool CountAhead(Workspace& ws, ForwardState& forward, std::int64_t& count);
