/*
 * Turns what the passes recorded about one statement into a text account, one fact to a line.
 * Explanation fetches the statement's fields when it is built; Tell then writes the header, the
 * part for the statement's kind and last its errors, all into one growing string. For a format 3
 * or 4 instruction the recorded AddressDecision is retold in the order the encoder tried its
 * choices: the target, what was refused, what was chosen. The workspace is only read and nothing
 * is encoded again, so the account depends on the records and tables as they stand.
 */
#include "Explain.h"

#include <string_view>
#include <utility>

#include "Directives.h"
#include "Fields.h"
#include "HexText.h"
#include "InstructionSet.h"
#include "Lookups.h"
#include "ObjectRecords.h"
#include "StatementRecord.h"
#include "Texts.h"
#include "Workspace.h"

namespace {

// The same bit values Encode.cpp stores in the decision's flags, so both sets have to agree. A
// PC-relative simple operand has 32 + 16 + 2 = 50.
constexpr int kN = 32, kI = 16, kX = 8, kB = 4, kP = 2, kE = 1;
constexpr std::string_view kArrow = " \xA1\xE6 ";  // " → " in code page 949

std::string Hex(std::int64_t v, int width) { return ToHexText(static_cast<std::int32_t>(v), width); }

std::string Dec(std::int64_t v) { return std::to_string(v); }

std::string LineName(std::int32_t line) {
  return std::string(Txt::ExplainLinePrefix) + ToDecText(line) + std::string(Txt::ExplainLineSuffix);
}

// What an error message asks for, by the message it begins or ends with; the more particular
// texts first (UndefinedInEqu before Undefined).
constexpr std::pair<Txt::Text, Txt::Text> kExpectations[] = {
    {Txt::InvalidOpcode, Txt::ExpectOperation},
    {Txt::BadRegister, Txt::ExpectRegister},
    {Txt::OperandOutOfRange, Txt::ExpectFieldValue},
    {Txt::AddressOutOfRange, Txt::ExpectReach},
    {Txt::UndefinedInEqu, Txt::ExpectDefinedName},
    {Txt::UndefinedInBase, Txt::ExpectDefinedName},
    {Txt::Undefined, Txt::ExpectDefinedName},
    {Txt::DuplicateLabel, Txt::ExpectUniqueLabel},
    {Txt::LiteralFormatError, Txt::ExpectLiteral},
    {Txt::ByteOperandError, Txt::ExpectConstant},
    {Txt::WordOutOfRange, Txt::ExpectWordValue},
    {Txt::MissingOperand, Txt::ExpectOperand},
    {Txt::NoExtendedForm, Txt::ExpectFormat3},
    {Txt::InvalidLabel, Txt::ExpectLabel},
    {Txt::EquWithoutLabel, Txt::ExpectEquLabel},
    {Txt::SicNoInstruction, Txt::ExpectSic},
    {Txt::SicNoExtended, Txt::ExpectSic},
    {Txt::SicNoImmediate, Txt::ExpectSic},
    {Txt::SicNoIndirect, Txt::ExpectSic},
    {Txt::SicNoLiteral, Txt::ExpectSic},
    {Txt::SicNoDirective, Txt::ExpectSic},
};

// Looks for the text anywhere in the message, since a report may put its subject before the text
// or after it. The first row that matches decides; an empty result means there is no advice to
// print.
std::string_view Expectation(std::string_view message) {
  for (const auto& [text, expected] : kExpectations)
    if (message.find(text) != std::string_view::npos) return expected;
  return {};
}

// The name or expression an operand aims at: without "#" or "@" in front and ",X" behind.
std::string TargetName(std::string_view operand) {
  if (!operand.empty() && (operand[0] == '#' || operand[0] == '@')) operand.remove_prefix(1);
  // Only a last comma followed by X alone is cut: "BUFFER,X" gives BUFFER, while =C'A,B' and
  // =C'A,X' stay whole because a quote follows the letter.
  if (const std::size_t comma = operand.rfind(','); comma != std::string_view::npos) {
    const std::string_view rest = TrimText(operand.substr(comma + 1));
    if (rest == "X" || rest == "x") operand = TrimText(operand.substr(0, comma));
  }
  return std::string(operand);
}

// Writes all six flags, set or not, in the order of their bits: 50 gives "n=1 i=1 x=0 b=0 p=1
// e=0".
std::string Flags(int flags) {
  std::string s;
  const std::pair<char, int> bits[] = {{'n', kN}, {'i', kI}, {'x', kX}, {'b', kB}, {'p', kP}, {'e', kE}};
  for (const auto& [name, bit] : bits) {
    if (!s.empty()) s += ' ';
    s += name;
    s += (flags & bit) ? "=1" : "=0";
  }
  return s;
}

// One use tells about one statement. It keeps references into the workspace's records, so these
// must not change while it exists, and it takes the index unchecked: both callers make sure that
// it is in range.
class Explanation {
 public:
  Explanation(const Workspace& ws, std::size_t index)
      : ws_(ws),
        records_(ws.Records.statements),
        index_(index),
        r_(records_[index]),
        label_(RecordLabel(ws, r_)),
        operation_(RecordOperation(ws, r_)),
        operand_(RecordOperand(ws, r_)),
        location_(RecordLocation(r_)),
        after_(RecordLocationAfter(r_)),
        code_(ws.Records.ObjectCode(r_)) {}

  // Hands out the text by moving it away, so it is to be called once per object.
  std::string Tell() {
    Header();
    switch (r_.kind) {
      case StatementKind::Blank: Add(Txt::ExplainBlank); break;
      case StatementKind::Comment: Add(Txt::ExplainComment); break;
      case StatementKind::Instruction: Instruction(); break;
      case StatementKind::Directive: Directive(); break;
      case StatementKind::Literal:  // a pool's line (ExplainRecord): the literal, its place and bytes
        Literal();
        Code();
        break;
    }
    Errors();
    return std::move(out_);
  }

 private:
  void Add(std::string_view text) { out_.append(text).append("\n"); }

  void Header() {
    std::string fields;
    if (r_.kind == StatementKind::Instruction || r_.kind == StatementKind::Directive) {
      // Instructions and directives are shown by their recorded fields, joined by single blanks
      // with empty ones left out. The other kinds show the source line itself; lines count from 1
      // and EditWindow from 0, hence the bounds test and the - 1.
      for (const std::string* f : {&label_, &operation_, &operand_})
        if (!f->empty()) fields += (fields.empty() ? "" : " ") + *f;
    } else if (r_.line >= 1 && static_cast<std::size_t>(r_.line) <= ws_.EditWindow.Count()) {
      fields = TrimText(ws_.EditWindow.Line(static_cast<std::size_t>(r_.line - 1)));
    }
    Add(LineName(r_.line) + ": " + fields);
    if (r_.kind != StatementKind::Instruction && r_.kind != StatementKind::Directive) return;
    if (location_.empty()) return;
    std::string where = std::string(Txt::ExplainLocation) + location_;
    const ProgramLayout& layout = ws_.Layout;
    // A negative section number becomes a huge index here and fails the size test below, so a
    // single comparison covers both ends. The block index works the same way.
    const auto section = static_cast<std::size_t>(r_.section);
    if (section < layout.sections.size()) {
      const ControlSection& s = layout.sections[section];
      if (layout.UsesSections())
        where += std::string(Txt::ExplainFrom) + std::string(Txt::ExplainSection) + s.name + ")";
      const auto block = static_cast<std::size_t>(r_.block);
      if (s.UsesBlocks() && block < s.blocks.size()) {
        // A block without a name is shown by its number instead.
        const std::string& name = s.blocks[block].name;
        where += std::string(Txt::ExplainFrom) + std::string(Txt::ExplainBlock) +
                 (name.empty() ? Dec(r_.block) : name) + ")";
      }
    }
    Add(where);
  }

  void Instruction() {
    // A format 4 operation is recorded with its "+", which the table does not list: +JSUB is
    // looked up as JSUB.
    const std::string_view name = std::string_view(operation_).substr(r_.format == 4 ? 1 : 0);
    const int row = FindOperation(ws_, name);
    if (row == 0 || r_.format == 0) return;  // an unknown operation: its error says the rest
    Add(std::string(Txt::ExplainInstruction) + std::string(name) + std::string(Txt::ExplainOpcode) +
        ws_.OPtab.Cell(3, row) + ", " + Dec(r_.format) + std::string(Txt::ExplainFormatSuffix));
    if (r_.format == 1) Add(Txt::ExplainFormat1);
    // Four digits are the two of the operation code and one for each register, which Registers
    // reads by position: B410 gives r1=1 and r2=0.
    if (r_.format == 2 && code_.size() == 4) Registers();
    // The encoder records its decision only for a statement it could encode, so without object
    // code there is no addressing to tell.
    if (r_.format >= 3 && !code_.empty()) Addressing();
    Literal();
    Code();
  }

  void Registers() {
    const int r1 = code_[2] - '0', r2 = code_[3] - '0';
    std::string text = std::string(Txt::ExplainFormat2) + "r1=" + std::string(RegisterName(r1)) + "(" + Dec(r1) + ")";
    text += " r2=" + std::string(RegisterName(r2)) + "(" + Dec(r2) + ")";
    Add(text);
  }

  void Addressing() {
    const AddressDecision& d = r_.decision;
    // An instruction of the plain SIC machine has only the x flag and an address, so it is told
    // here in full and the n, i, b, p and e lines are passed over.
    if (d.placement == Placement::Sic) {
      Add(Txt::ExplainSicMachine);
      Add(std::string("x=") + ((d.flags & kX) ? "1" : "0"));
      Target(d);
      Add(std::string(Txt::ExplainAddressField) + Hex(d.target, 4));
      return;
    }
    if (r_.format == 4) Add(Txt::ExplainExtended);
    const int ni = d.flags & (kN | kI);
    // The SIC form is recorded with n and i clear although its operand is a simple one, so the
    // addressing mode is taken from the placement rather than from the two bits.
    if (d.placement == Placement::SicForm) {
      Add(Txt::ExplainSimple);
    } else {
      Add(ni == kI ? Txt::ExplainImmediate : ni == kN ? Txt::ExplainIndirect : Txt::ExplainSimple);
    }
    if (d.flags & kX) Add(Txt::ExplainIndexed);
    Add(Flags(d.flags));
    // These three follow the encoder's own order, so that each refusal reads as the reason for
    // trying the next placement.
    Target(d);
    Refusals(d);
    Placed(d);
    // The statement's modification rows run from modFirst up to but not including modEnd; equal
    // values mean it has none.
    for (std::int32_t row = r_.modFirst; row < r_.modEnd; ++row)
      Add(std::string(Txt::ExplainModRecord) + ModRecordText(ws_, row) + std::string(Txt::ExplainModReason));
    // Says why an extended instruction has no modification record, as with an absolute symbol or a
    // plain number. A negative target, such as -5 from #-5, gets no such line.
    if (r_.format == 4 && r_.modFirst == r_.modEnd && d.target >= 0) Add(Txt::ExplainNoModRecord);
  }

  void Target(const AddressDecision& d) {
    // A negative target prints no value or address line. Only when no placement was recorded
    // either is the operand said to be absent.
    if (d.placement == Placement::None || d.target < 0) {
      if (d.placement == Placement::None) Add(Txt::ExplainNoOperand);
      return;
    }
    const std::string name = TargetName(operand_);
    if (d.placement == Placement::Value) {
      Add(std::string(Txt::ExplainValue) + name + " = " + Hex(d.target, r_.format == 4 ? 5 : 3));
      return;
    }
    Add(std::string(Txt::ExplainTarget) + name + " = " + Hex(d.target, 4));
  }

  void Refusals(const AddressDecision& d) {
    // The distance is worked out again from the recorded numbers: target 1000 and PC 0003, both
    // hexadecimal, give 4096 - 3 = 4093, which is beyond 2047.
    if (d.refused & PlacementBit(Placement::PcRelative)) {
      Add(std::string(Txt::ExplainPcRefused) + Dec(d.target - d.pc) + std::string(Txt::ExplainPcRange) + Hex(d.pc, 4) +
          ")");
    }
    if (d.refused & PlacementBit(Placement::BaseRelative)) {
      // The encoder sets the same refusal bit whether no base was in force or the base was out of
      // reach. It fills in `base` only in the second case, so a negative one tells the two apart.
      if (d.base < 0) {
        Add(Txt::ExplainNoBase);
      } else {
        Add(std::string(Txt::ExplainBaseRefused) + Dec(d.target - d.base) + std::string(Txt::ExplainBaseRange) +
            Hex(d.base, 4) + ")");
      }
    }
    if (d.refused & PlacementBit(Placement::Direct)) Add(Txt::ExplainDirectRefused);
    if (d.refused & PlacementBit(Placement::SicForm)) Add(Txt::ExplainSicFormRefused);
  }

  void Placed(const AddressDecision& d) {
    // The SIC form's 15-bit address takes the last four digits, x included; the others the digits
    // after n i x b p e.
    const std::size_t from = d.placement == Placement::SicForm ? 2 : 3;
    // For 032FFD the digits from the fourth on are FFD, which the PC-relative line shows beside
    // the signed distance -3. Code too short to hold a field gives an empty text, since substr
    // would throw when asked to start past the end.
    const std::string field(code_.size() > from ? code_.substr(from) : std::string_view());
    // The two relative placements write the field into their own line and return; the others leave
    // the switch and share the address field line below it.
    switch (d.placement) {
      case Placement::PcRelative:
        Add(std::string(Txt::ExplainPcChosen) + Hex(d.pc, 4) + ", " + std::string(Txt::ExplainDisplacement) + field +
            " (" + Dec(d.target - d.pc) + ")");
        return;
      case Placement::BaseRelative: {
        std::string text = std::string(Txt::ExplainBaseChosen) + Hex(d.base, 4);
        // The base's value comes from the decision, and this search only adds where it was set;
        // when it finds no statement the line goes without that part.
        if (const StatementRecord* base = BaseStatement()) {
          text += std::string(Txt::ExplainFrom) + LineName(base->line) + RecordOperation(ws_, *base) + " " +
                  RecordOperand(ws_, *base) + ")";
        }
        Add(text + ", " + std::string(Txt::ExplainDisplacement) + field);
        return;
      }
      case Placement::Direct: Add(Txt::ExplainDirectChosen); break;
      case Placement::SicForm: Add(Txt::ExplainSicFormChosen); break;
      case Placement::None:
      case Placement::Value:
      case Placement::Extended:
      case Placement::Sic: break;
    }
    Add(std::string(Txt::ExplainAddressField) + field);
  }

  // The BASE statement in force: the last one before this statement in its section whose value
  // took (a BASE in error leaves the base as it was).
  const StatementRecord* BaseStatement() const {
    // Walks back from the statement just before this one. The test and the decrement are one step,
    // so the unsigned index stops after 0 instead of wrapping round.
    for (std::size_t i = index_; i-- > 0;) {
      const StatementRecord& s = records_[i];
      if (s.section != r_.section) break;
      if (s.kind != StatementKind::Directive) continue;
      const std::string op = RecordOperation(ws_, s);
      if (op != "BASE" && op != "NOBASE") continue;
      // A statement in error is passed over and the search goes on behind it. A valid NOBASE ends
      // the search with null, since no earlier BASE holds beyond it.
      if (!HasErrors(i)) return op == "BASE" ? &s : nullptr;
    }
    return nullptr;
  }

  bool HasErrors(std::size_t index) const {
    for (const RecordedError& e : ws_.Records.errors)
      if (e.record == static_cast<std::int32_t>(index)) return true;
    return false;
  }

  void Literal() {
    // Rows of LTtab that hold a literal are counted from 1 here, so 0 or less means the statement
    // uses none.
    if (r_.literalRow <= 0) return;
    const std::int32_t row = r_.literalRow;
    // The pool at the program's end is the answer unless a pool line for the same literal row is
    // found. Such a line carries the line number of the statement that placed it, so OfLine leads
    // back to that directive.
    std::string pool(Txt::ExplainPoolAtEnd);
    for (const StatementRecord& s : records_) {
      if (s.kind != StatementKind::Literal || s.literalRow != row) continue;
      const StatementRecord* placer = ws_.Records.OfLine(s.line);
      if (placer != nullptr && placer->kind == StatementKind::Directive)
        pool = LineName(s.line) + RecordOperation(ws_, *placer);
    }
    Add(std::string(Txt::ExplainLiteral) + ws_.LTtab.Cell(0, row) + std::string(Txt::ExplainLiteralPool) + pool +
        std::string(Txt::ExplainAtAddress) + ws_.LTtab.Cell(1, row));
  }

  void Code() {
    if (code_.empty()) {
      // Only pass 2 makes code: before it (or after a pass 1 in error) there is nothing to say.
      const bool assembled = r_.address >= 0 || r_.listingLine >= 0;
      // Only statements that could have had code are said to have none; a RESW or an EQU stays
      // silent.
      const bool makesCode = r_.kind == StatementKind::Instruction || operation_ == "BYTE" || operation_ == "WORD";
      if (assembled && makesCode) Add(Txt::ExplainNoCode);
      return;
    }
    Add(std::string(Txt::ExplainObjectCode).append(code_));
  }

  void Directive() {
    // Goes by name alone, without asking the operation table, so a directive that needs a table
    // row is still explained when that row is absent. A null row means the name is none of the
    // known directives.
    const DirectiveRow* row = DirectiveNamed(operation_);
    if (row == nullptr) {
      Add(Txt::ExplainTableDirective);
      return;
    }
    switch (row->kind) {
      case DirectiveKind::Start: Add(Txt::ExplainStart); break;
      case DirectiveKind::End: Add(Txt::ExplainEnd); break;
      case DirectiveKind::Byte: Add(Txt::ExplainByte); break;
      case DirectiveKind::Word: Add(Txt::ExplainWord); break;
      case DirectiveKind::Resb: Add(Txt::ExplainResb); break;
      case DirectiveKind::Resw: Add(Txt::ExplainResw); break;
      // For EQU the recorded location is shown as the value of the label.
      case DirectiveKind::Equ: Add(std::string(Txt::ExplainEqu) + label_ + " = " + location_); break;
      case DirectiveKind::Base:
        Add(Txt::ExplainBase);
        BaseValue();
        break;
      case DirectiveKind::NoBase: Add(Txt::ExplainNoBaseDirective); break;
      case DirectiveKind::Ltorg: Add(Txt::ExplainLtorg); break;
      case DirectiveKind::Org: Add(Txt::ExplainOrg); break;
      case DirectiveKind::Use: Add(Txt::ExplainUse); break;
      case DirectiveKind::Csect: Add(Txt::ExplainCsect); break;
      case DirectiveKind::ExtDef: Add(Txt::ExplainExtDef); break;
      case DirectiveKind::ExtRef: Add(Txt::ExplainExtRef); break;
      case DirectiveKind::Resf: Add(Txt::ExplainResf); break;
      // The macro processor takes these before pass 1; one that reaches the passes is an error.
      case DirectiveKind::Macro:
      case DirectiveKind::Mend:
      case DirectiveKind::Set:
      case DirectiveKind::If:
      case DirectiveKind::Else:
      case DirectiveKind::EndIf:
      case DirectiveKind::While:
      case DirectiveKind::EndW: Add(Txt::ExplainMacroStatement); break;
    }
    // Each known directive ends with these three, whatever its kind. They print nothing where
    // there is no counter, no pool or no code to tell of.
    Counter(row->kind);
    Pool();
    Code();
  }

  // The value BASE gave, as pass 2 found it: the address of the name it names.
  void BaseValue() {
    // A row of 0 means the operand is not in SYMtab. The value is also left out when this BASE was
    // in error, because it did not take effect then.
    if (const int row = FindSymbol(ws_, operand_); row != 0 && !HasErrors(index_))
      Add(std::string(Txt::ExplainValue) + operand_ + " = " + ws_.SYMtab.Cell(1, row));
  }

  // What the statement did to the location counter: where it was and where it is after it.
  void Counter(DirectiveKind kind) {
    if (after_.empty()) return;
    const std::string before = CounterBefore(kind);
    std::uint32_t from, to;
    // An unknown, equal or unreadable earlier value falls back to naming only where the counter
    // stands. ParseHex32 also fills `from` and `to` here, so both are set once this test is
    // passed.
    if (before.empty() || before == after_ || !ParseHex32(before, from) || !ParseHex32(after_, to)) {
      Add(std::string(Txt::ExplainLocctrSame) + after_);
      return;
    }
    std::string text = std::string(Txt::ExplainLocctrMoves) + before + std::string(kArrow) + after_;
    // Only for these directives is the difference a size; ORG or USE may move the counter without
    // taking any bytes. RESW 10 moving it from 0003 to 0021 hexadecimal shows +30.
    const bool sized = kind == DirectiveKind::Byte || kind == DirectiveKind::Word || kind == DirectiveKind::Resb ||
                       kind == DirectiveKind::Resw || kind == DirectiveKind::Resf;
    // Both values are unsigned, so a counter that went backwards would wrap to a huge difference;
    // the comparison leaves the size out then.
    if (sized && to >= from) text += " (+" + Dec(to - from) + std::string(Txt::ExplainBytes) + ")";
    Add(text);
  }

  // The counter as the statement found it: where the statement before it in its section left it
  // (a new section starts at 0).
  std::string CounterBefore(DirectiveKind kind) const {
    // These two are measured from their own location, because what stands before them does not set
    // the counter they start with.
    if (kind == DirectiveKind::Csect || kind == DirectiveKind::Start) return location_;
    for (std::size_t i = index_; i-- > 0;) {
      const StatementRecord& s = records_[i];
      if (s.section != r_.section) break;
      // Records without a location after them, and pool or comment lines, are skipped, so the
      // nearest statement that did leave a counter value is the one used.
      if ((s.kind == StatementKind::Instruction || s.kind == StatementKind::Directive) && s.afterDigits != 0)
        return RecordLocationAfter(s);
    }
    return {};
  }

  // The literals a pool placed behind this statement (LTORG, END, CSECT).
  void Pool() {
    // Pool lines directly follow the record of the statement that placed them and repeat its line
    // number, so the first record with another number ends the pool.
    for (std::size_t i = index_ + 1; i < records_.size() && records_[i].line == r_.line; ++i) {
      const StatementRecord& s = records_[i];
      if (s.kind != StatementKind::Literal) continue;
      // When the pool line carries no object code of its own, the bytes come from the literal's
      // row in LTtab.
      Add(std::string(Txt::ExplainPlaced) + RecordOperand(ws_, s) + std::string(Txt::ExplainAtAddress) +
          RecordLocation(s) + ", " + std::string(Txt::ExplainObjectCode) +
          (s.HasObjectCode() ? std::string(ws_.Records.ObjectCode(s)) : ws_.LTtab.Cell(2, s.literalRow)));
    }
  }

  // Goes through the whole error list, because one statement may have several errors. They appear
  // in the order they were recorded, each followed by what was expected when the table knows it.
  void Errors() {
    for (const RecordedError& e : ws_.Records.errors) {
      if (e.record != static_cast<std::int32_t>(index_)) continue;
      const std::string_view text = RecordedErrorText(ws_, e);
      Add(std::string(Txt::ExplainError).append(text));
      if (const std::string_view expected = Expectation(text); !expected.empty())
        Add(std::string(Txt::ExplainExpected) + std::string(expected));
    }
  }

  // Members are initialised in this order, not in that of the constructor's list: r_ needs
  // records_, and the fields below need ws_ and r_, so they must stay declared after them.
  const Workspace& ws_;
  const std::vector<StatementRecord>& records_;
  std::size_t index_;
  const StatementRecord& r_;
  const std::string label_, operation_, operand_, location_, after_;
  const std::string_view code_;  ///< the statement's object code
  std::string out_;
};

}  // namespace

std::string ExplainLine(const Workspace& ws, std::int32_t line) {
  // The record found lies inside the `statements` array, so its distance from the start of that
  // array is the index Explanation wants. A line without a record gets a message that names its
  // number.
  const StatementRecord* r = ws.Records.OfLine(line);
  if (r == nullptr) return std::string(Txt::ExplainNoLine) + ToDecText(line) + "\n";
  return Explanation(ws, static_cast<std::size_t>(r - ws.Records.statements.data())).Tell();
}

// Reaches a record directly, which a line number cannot always do, since pool lines share theirs
// with the statement that placed them. An index past the end gives an empty text.
std::string ExplainRecord(const Workspace& ws, std::size_t index) {
  if (index >= ws.Records.statements.size()) return {};
  return Explanation(ws, index).Tell();
}
