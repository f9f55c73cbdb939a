#pragma once

struct Workspace;

// The one-pass macro processor in front of pass 1 (Beck, chapter 4): definitions MACRO … MEND go
// into NAMTAB and DEFTAB, each invocation is replaced by its expansion, and the expanded source is
// what pass 1 reads.

/// Expands the macros of EditWindow into ws.Macro.Expanded, line for line with ws.Macro.SourceLine.
/// A source is left to pass 1 as it is (nothing expanded, Active false) unless the operation
/// table lists MACRO and some line of the source spells it. Definitions leave no line; an
/// invocation stays as a comment line ("." in front of it) followed by the lines it generates.
/// Errors go through ReportError, each on the source line it concerns (a generated line's being
/// its invocation's). Resets the three tables first. Returns ws.Macro.Active.
/// With a stepper's watcher for the macro step in ws.Stepping, it is watched line by line (PassStepping.h) and may stop part way by
/// StepReached, leaving the tables and the expansion as they stand after that line.
bool ExpandMacros(Workspace& ws);

/// Whether the processor has work in this source: the table lists MACRO and a line spells it.
bool SourceDefinesMacros(const Workspace& ws);

/// The "매크로" step, run on its own before pass 1: the log and the statement records begin anew,
/// the source is expanded (ExpandMacros, which fills the three tables) and the log ends with the
/// error total, as a pass's does. Pass 2 waits for a pass 1 of this expansion (Pass1Ok false);
/// pass 1 expands the source itself, so it never depends on this step having run.
void AssembleMacros(Workspace& ws);
