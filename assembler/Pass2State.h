#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct Workspace;

// What pass 2 carries from one statement to the next: the text record being gathered and the
// block and section being assembled, with the steps that write records from it.

struct Pass2State {
  std::string ProgName;
  std::string TextStart;
  std::string TextCode;
  std::string scratch;
  std::string listed;   ///< the location as the listing shows it (with the block number, if any)
  std::string entry;    ///< the address the end record names
  bool blocks = false;  ///< the program uses blocks: locations count from their block
  int block = 0;        ///< the block being assembled
};

/// A location line as an address of the program: block-relative locations are moved by their
/// block's address. Empty lines (no location) stay empty. Sets `listed`.
std::string Located(const Workspace& ws, Pass2State& st, std::string_view location);

/// Writes the pending text record, if any; the next code starts a new one at its own address.
void CloseText(Workspace& ws, Pass2State& st);

/// Gathers CurObjCode (at LocCtr) into text records of at most 60 hex digits.
void CollectText(Workspace& ws, Pass2State& st);

/// A pooled literal line: its value (behind the last tab) joins the text record at its address.
void CollectLiteral(Workspace& ws, Pass2State& st, std::string_view raw, std::size_t index);

/// The address the end record names: END's operand when it is a defined name or a (hexadecimal)
/// number, the start address when END has none or names the program. An undefined name is an
/// error line.
std::string EntryPoint(Workspace& ws, const std::string& operand, std::string_view progName);

/// The D and R records of the section being assembled, right behind its header record.
void WriteLinkRecords(Workspace& ws);

/// Puts the names and literals of section i in view, and only those.
void ScopeTo(Workspace& ws, int i);

/// The records that end a section: the pending text (also when empty, with `always`), its
/// modification rows and its end record (the entry point for the first section, a bare E for the
/// others).
void EndSection(Workspace& ws, Pass2State& st, bool always);
