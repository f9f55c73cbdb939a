#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;

// What the passes know of each statement, kept as structure beside the text they write: which
// source line made which intermediate line, listing line, object code and error. The error list,
// the listing's links, the machine page and the explanation of a line read this instead of
// parsing the listing or a message back.

/// Where pass 2 put a format-3 or format-4 operand, in the order the encoder tries them.
enum class Placement : std::uint8_t {
  None,          ///< no operand: the field is zero
  Value,         ///< a number (or an absolute value after "#") written into the field as it is
  PcRelative,    ///< target less PC, -2048..2047
  BaseRelative,  ///< target less the base, 0..4095
  Direct,        ///< the target itself, at most FFF, b=p=0
  SicForm,       ///< n=i=0: the target in 15 bits
  Extended,      ///< format 4: the 20-bit address
  Sic,           ///< the SIC machine's form: opcode byte, x and a 15-bit address
};

/// A placement's bit in AddressDecision::refused.
constexpr std::uint8_t PlacementBit(Placement p) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(p)); }

/// How an instruction's operand became its address field, and why the earlier choices were not
/// taken. Values are -1 where they were not computed.
struct AddressDecision {
  Placement placement = Placement::None;
  std::uint8_t refused = 0;  ///< PlacementBit of each placement tried before and refused
  std::uint8_t flags = 0;    ///< n 32, i 16, x 8, b 4, p 2, e 1, as the code holds them
  std::int32_t target = -1;  ///< the target address (or value) the field stands for
  std::int32_t pc = -1;      ///< the PC the PC-relative try counted from (the next instruction)
  std::int32_t base = -1;    ///< the base value in force when it was tried; -1: none set
};

/// What a line of the source (or a literal a pool placed) is.
enum class StatementKind : std::uint8_t {
  Blank,
  Comment,
  Instruction,  ///< an operation of the table (or an unknown one, in error)
  Directive,
  Literal,  ///< a literal pool's line: the literal placed, no source line of its own
};

/// Where a field stands in its source line: bytes [begin, begin + length).
struct FieldSpan {
  std::uint16_t begin = 0;
  std::uint16_t length = 0;
};

/// One statement: filled by pass 1 (fields, location, form) and pass 2 (address, code, records).
/// A million-line source has a million of them, so a record is kept small: the fields are places
/// in the source line (RecordLabel and the like give their text), locations are numbers
/// (RecordLocation gives the text the location column holds) and the object code is a place in
/// StatementRecords::codes (StatementRecords::ObjectCode gives it).
struct StatementRecord {
  StatementKind kind = StatementKind::Blank;
  std::int8_t format = 0;            ///< 1-4 for an instruction the table knows, else 0
  std::uint8_t locationDigits = 0;   ///< the location column's digits; 0: the column is empty
  std::uint8_t afterDigits = 0;      ///< the digits of the counter after the statement; 0: none
  bool operationInCapitals = false;  ///< the operation is read in capitals ("lda" is LDA)
  std::int32_t line = 0;             ///< source line from 1; a literal: the line of the statement that pooled it
  std::int32_t interLine = -1;       ///< its line of InterWindow and LocSpace; -1: pass 1 wrote none
  std::int32_t listingLine = -1;     ///< its line of ListWindow; -1: pass 2 listed none
  std::int32_t section = 0;          ///< the control section, from 0
  std::int32_t block = 0;            ///< the program block, from 0
  std::uint32_t location = 0;        ///< pass 1: the location column (within its block), when it has digits
  std::uint32_t locationAfter = 0;   ///< pass 1: the location counter after the statement
  std::int32_t address = -1;         ///< pass 2: the statement's address in the program; -1: none
  std::int32_t literalRow = 0;       ///< LTtab row of the literal it uses or places; 0: none
  std::int32_t modFirst = 0;         ///< MRtab rows [modFirst, modEnd) it added
  std::int32_t modEnd = 0;
  std::uint32_t codeAt = 0;          ///< pass 2: where its object code begins in StatementRecords::codes
  std::uint32_t codeLength = 0;      ///< pass 2: the object code's hexadecimal digits; 0: none
  FieldSpan label, operation, operand;  ///< the fields as read, in the source line
  AddressDecision decision;             ///< pass 2, format 3 and 4

  bool HasObjectCode() const { return codeLength != 0; }
};

/// The fields' texts, from the source line the record was made of (valid while the source is the
/// one assembled): the label, the operation (in capitals where the passes read it so, "+" kept),
/// the operand as written (a pool line's: its literal).
std::string RecordLabel(const Workspace& ws, const StatementRecord& r);
std::string RecordOperation(const Workspace& ws, const StatementRecord& r);
std::string RecordOperand(const Workspace& ws, const StatementRecord& r);
/// The location column's text as pass 1 wrote it ("" when empty), and the counter after it.
std::string RecordLocation(const StatementRecord& r);
std::string RecordLocationAfter(const StatementRecord& r);

/// An error with the place it names: the one way the passes report where an error is. The message
/// log's line holds the error's text; this holds the line number that text names and the
/// statement it was written for, so nothing reads a number back out of the text.
struct RecordedError {
  std::int32_t line = 0;       ///< the source line from 1 (0: the error names none)
  std::int32_t record = -1;    ///< the statement's index in StatementRecords::statements; -1: none
  std::int32_t logLine = -1;   ///< its line of MessageWindow
  std::uint32_t textAt = 0;    ///< where the message begins in that line, after "Error N번 라인 "
};

/// An error's message as the log holds it, after "Error N번 라인 " (valid while the log is the one
/// the passes wrote).
std::string_view RecordedErrorText(const Workspace& ws, const RecordedError& e);

/// The records of the last run of the passes. Pass 1 starts them again; pass 2 fills them in.
struct StatementRecords {
  std::vector<StatementRecord> statements;  ///< in the order pass 1 met them (pool lines after their statement)
  std::vector<RecordedError> errors;        ///< the error lines of the message log, in its order
  std::string codes;                        ///< pass 2: the object codes of the statements, one after another
  std::int32_t current = -1;                ///< the statement being assembled; errors are tied to it
  /// Whether a pass 2 has written into these records since pass 1 made them: until one has, their
  /// pass-2 parts still hold what a new record holds, and a pass 2 need not empty them first.
  bool pass2Written = false;
  /// Whether the passes keep a record of each statement. The errors are kept either way. The batch
  /// assembler asks for none when nothing will read them (no --explain): a million-line source
  /// then spares 88 MB and their writing. The passes' products are the same either way.
  bool keepStatements = true;

  /// Empties the records for a new pass 1, keeping their memory for the next run.
  void Clear();
  /// Makes room for this many statements at once (a record a line and one a pooled literal).
  void Reserve(std::size_t count);
  /// The first record of a source line (from 1): the statement itself ahead of its pool lines.
  /// Null when the passes met no such line.
  const StatementRecord* OfLine(std::int32_t line) const;
  /// The index of the record of an intermediate line, or -1.
  std::int32_t OfInterLine(std::int32_t interLine) const;
  /// Maps the intermediate lines to their records again (pass 2 does it first).
  void IndexInterLines(std::size_t interLines);
  /// Ties an error line to the current statement (ReportError does it for every message): it
  /// names source line `line` and stands at `logLine` of the message log, its text from `textAt`.
  void NoteError(std::int32_t line, std::size_t logLine, std::size_t textAt);
  /// The error that log line `logLine` holds, or null (a summary line, or a log written since).
  const RecordedError* ErrorAtLogLine(std::size_t logLine) const;
  /// A statement's object code as pass 2 made it ("" when it made none).
  std::string_view ObjectCode(const StatementRecord& r) const;
  /// Gives the statement its object code.
  void SetObjectCode(StatementRecord& r, std::string_view code);

 private:
  std::vector<std::int32_t> byInterLine_;
};
