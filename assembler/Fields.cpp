#include "Fields.h"

#include "Directives.h"
#include "HexText.h"
#include "InstructionSet.h"
#include "Lookups.h"
#include "OperationForm.h"
#include "Workspace.h"

namespace {

// The operations of format 3 without an operand (RSUB): whatever follows them is a comment.
bool IsReturn(std::string_view name) {
  const Instruction* instruction = InstructionNamed(name);
  return instruction != nullptr && instruction->format == 3 && instruction->form == OperandForm::None;
}

// Directives the reader knows by name, whether or not the operation table lists them.
bool ReaderKnows(std::string_view name) {
  const DirectiveRow* row = DirectiveNamed(name);
  return row != nullptr && row->readerKnows;
}

// Operations whose operand is always empty (RSUB and the directives that take none).
bool TakesNoOperand(std::string_view name) {
  if (IsReturn(name)) return true;
  const DirectiveRow* row = DirectiveNamed(name);
  return row != nullptr && !row->takesOperand;
}

bool HasSmallLetter(std::string_view text) {
  for (char c : text)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A directive that names what it defines: a first field in front of it is its label, also when
// it spells an operation (COMP START 1000, FIX RESW 1, RD EQU T-A).
bool IsDefiningDirective(std::string_view field) {
  if (field.size() < 3 || field.size() > 5) return false;
  const DirectiveRow* row = DirectiveNamed(HasSmallLetter(field) ? std::string_view(Capitals(field)) : field);
  return row != nullptr && row->namesLabel;
}

// The name the passes compare: capitals when the table or the directive list knows them.
std::string CanonicalName(const Workspace& ws, std::string_view name) {
  if (name.empty() || FindOpcode(ws, name) != 0 || ReaderKnows(name)) return std::string(name);
  if (HasSmallLetter(name)) {
    std::string upper = Capitals(name);
    if (FindOpcode(ws, upper) != 0 || ReaderKnows(upper)) return upper;
  }
  return std::string(name);
}

// A text's first field (up to the first blank or tab) and the rest after it, trimmed.
struct FieldAndRest {
  std::string_view field, rest;
};

// FieldEnd and TrimText, written out here where every statement passes twice.
FieldAndRest SplitFirstField(std::string_view t) {
  const auto low = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t end = 0;
  while (end < t.size() && t[end] != ' ' && t[end] != '\t') ++end;
  std::size_t begin = end;
  while (begin < t.size() && low(t[begin])) ++begin;
  std::size_t last = t.size();
  while (last > begin && low(t[last - 1])) --last;
  return {t.substr(0, end), t.substr(begin, last - begin)};
}

}  // namespace

bool NeedsOperand(const Workspace& ws, std::string_view op) {
  if (const DirectiveRow* directive = DirectiveNamed(op)) return directive->needsOperand;
  const std::string_view name = !op.empty() && op[0] == '+' ? op.substr(1) : op;
  if (name.empty() || IsReturn(name)) return false;
  const int row = FindOpcode(ws, name);
  if (row == 0 || IsDirectiveRow(ws, row)) return false;
  return ws.OPtab.Cell(2, row) != "1";
}

namespace {

// Whether a statement read as a label, then the operation `second`, then `afterSecond` (the text
// after it, trimmed), reads whole: the operation has its operand or needs none. END start and
// LDA add do not.
bool ReadsWhole(const Workspace& ws, std::string_view second, std::string_view afterSecond) {
  return !afterSecond.empty() || !NeedsOperand(ws, CanonicalName(ws, second));
}

}  // namespace

int FindOperation(const Workspace& ws, std::string_view name) {
  if (name.empty()) return 0;
  if (const int row = FindOpcode(ws, name); row != 0) return row;
  return HasSmallLetter(name) ? FindOpcode(ws, Capitals(name)) : 0;
}

bool IsOperationField(const Workspace& ws, std::string_view field) {
  if (FindOperation(ws, field) != 0) return true;
  // Only "+" marks an operation by its first character; "+" alone is an operation too, so that
  // both passes report it the same way instead of taking it for a label.
  if (field.empty() || field[0] != '+') return false;
  return field.size() == 1 || FindOperation(ws, field.substr(1)) != 0;
}

OperandShape ShapeOf(const Workspace& ws, std::string_view opcode) {
  if (opcode.empty()) return OperandShape::Grammar;
  const std::string_view name = opcode[0] == '+' ? opcode.substr(1) : opcode;
  if (TakesNoOperand(name)) return OperandShape::None;
  if (opcode[0] != '+') {
    const int row = FindOpcode(ws, name);
    if (row != 0 && ws.OPtab.Cell(2, row) == "1") return OperandShape::None;
  }
  return OperandShape::Grammar;
}

namespace {

// An operation field read once: its table row (0 when absent), whether a "+" stands in front,
// and the name the passes compare (the table's own spelling, or a directive in capitals, or the
// field as written), kept as a view where it can be so that no text is made for a field that
// turns out to be the label.
struct OperationField {
  int row = 0;
  bool extended = false;
  bool readerKnows = false;  ///< no row, and the name is a directive the reader knows
  bool capitals = false;     ///< the name is `upper`, the field in capitals
  std::string_view spelling;  ///< the name otherwise: the table's cell or the field itself
  std::string upper;

  std::string_view Name() const { return capitals ? std::string_view(upper) : spelling; }
  /// The name with its "+": what CurOpcode holds.
  std::string Canonical() const {
    std::string out(extended ? "+" : "");
    out += Name();
    return out;
  }
};

OperationField ReadOperation(const Workspace& ws, std::string_view field) {
  OperationField op;
  op.extended = field.size() > 1 && field[0] == '+';
  const std::string_view name = op.extended ? field.substr(1) : field;
  op.row = FindOperation(ws, name);
  op.spelling = name;
  if (op.row != 0) {
    op.spelling = ws.OPtab.Cell(0, op.row);
  } else if (ReaderKnows(name)) {
    op.readerKnows = true;
  } else if (HasSmallLetter(name)) {
    // The name in capitals when the reader knows it so; the table has it in neither spelling.
    op.upper = Capitals(name);
    op.readerKnows = op.capitals = ReaderKnows(op.upper);
  }
  return op;
}

// A "+" in front makes no directive: ReaderKnows of the canonical field would be false.
bool NamesOperation(const OperationField& op, std::string_view field) {
  return op.row != 0 || field == "+" || (!op.extended && op.readerKnows);
}

// In column 1 a first field that spells an operation is still a label when an operation follows
// it (add ADD ONE, end J end): the statement then reads whole either way round only when the
// operation behind has its operand or needs none, so that LDA add and END start keep their reading.
bool LabelSpellsOperation(const Workspace& ws, const OperationField& next, std::string_view second,
                          std::string_view afterSecond) {
  return NamesOperation(next, second) && ReadsWhole(ws, next.Canonical(), afterSecond);
}

OperandShape ShapeOfField(const Workspace& ws, const OperationField& op) {
  if (TakesNoOperand(op.Name())) return OperandShape::None;
  if (!op.extended && op.row != 0 && ws.OPtab.Cell(2, op.row) == "1") return OperandShape::None;
  return OperandShape::Grammar;
}

}  // namespace

bool SplitFields(Workspace& ws, std::string_view t, bool indented) {
  FieldsFound found;
  return SplitFields(ws, t, indented, found);
}

bool SplitFields(Workspace& ws, std::string_view t, bool indented, FieldsFound& found) {
  // The line's first field, the rest after it, its second field and what follows that: each
  // field's end is found once.
  const auto [first, rest] = SplitFirstField(t);
  const auto [second, afterSecond] = SplitFirstField(rest);
  OperationField op = ReadOperation(ws, first);
  bool operationFirst = op.row != 0 || first == "+";
  if (operationFirst && !op.extended && IsDefiningDirective(second) && ReadsWhole(ws, second, afterSecond))
    operationFirst = false;
  // A label alone, or with a comment behind it, takes the location and nothing else.
  const bool labelAlone = !indented && !operationFirst && (second.empty() || second[0] == '.');

  std::string_view operandText;
  if (labelAlone) {
    op = OperationField{};
  } else if (!operationFirst || (!indented && first != "+" && !op.extended)) {
    OperationField next = ReadOperation(ws, second);
    if (operationFirst) {
      if (LabelSpellsOperation(ws, next, second, afterSecond)) {
        operationFirst = false;
        op = std::move(next);
      }
    } else if (indented && !NamesOperation(next, second)) {
      // On an indented line whose second field is no operation either, the first field is the
      // unknown operation: the message names it.
      operationFirst = true;
    } else {
      op = std::move(next);
    }
  }
  if (operationFirst) {
    ws.CurLabel.clear();
    operandText = rest;
  } else {
    ws.CurLabel.assign(first);
    operandText = labelAlone ? std::string_view() : afterSecond;
  }
  const OperandShape shape = ShapeOfField(ws, op);
  // The form as ReadOperationForm reads the canonical field. Without "+" that is the row found: the
  // canonical name is the table's own spelling of it, or a name the table has in neither spelling.
  // With "+" a row spelled with the "+" would come first.
  if (!op.extended) {
    found.form = {op.row, false};
  } else if (const int row = FindOpcode(ws, op.Canonical()); row != 0) {
    found.form = {row, false};
  } else {
    found.form = {op.row, true};
  }
  if (op.extended) {
    ws.CurOpcode.assign("+").append(op.Name());
  } else {
    ws.CurOpcode.assign(op.Name());
  }
  const OperandSpan operand = ScanOperand(operandText, shape);
  ws.CurOperand.assign(operand.operand);
  found.spoiled = operand.spoiled;
  found.label = operationFirst ? std::string_view() : first;
  found.operation = labelAlone ? std::string_view() : operationFirst ? first : second;
  found.operand = operand.operand;
  return !operationFirst;
}
