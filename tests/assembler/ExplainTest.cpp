// "코드 설명" from the statement records: for each way an address is placed and each directive,
// the lines the explanation must hold, exactly.
#include <algorithm>
#include <string>
#include <vector>

#include "AssemblerFixture.h"
#include "Explain.h"

namespace {

// std::string_view has no operator+, so a Txt constant must become a std::string before an
// expected line can be joined from it and literals or numbers.
std::string T(std::string_view text) { return std::string(text); }

// One question to the explanation: which source, which machine, which line, and what must be said
// about it. The list in lines is a subset, so further lines in the explanation don't fail the
// case, but a listed line with one character too many or too few does.
struct ExplainCase {
  const char* name;
  // The two meanings are told apart by a newline: "copy" has none and is read from the examples,
  // while even the shortest source text here holds several.
  const char* source;  ///< an example's name ("copy") or the text of a source
  bool sic;
  std::int32_t line;
  std::vector<std::string> lines;  ///< each must be a whole line of the explanation
};

// Each case goes through Check, which has Explained assemble the source and split the explanation
// into lines, then looks for each wanted line among them. The workspace is shared by the cases of
// a test, so what one case depends on has to be set again by Explained.
class Explain : public WholeProgramFixture {
 protected:
  // Returns a value, and gtest's ASSERT macros work only in void functions. A file that can't be
  // read is therefore recorded by EXPECT_TRUE and the run goes on.
  std::vector<std::string> Explained(const ExplainCase& c) {
    std::string source = c.source;
    if (source.find('\n') == std::string::npos) {
      std::string error;
      // The path is built as a finished temporary before the call, so source can serve both as the
      // example's name and as the buffer its text is read into.
      EXPECT_TRUE(ReadWholeFile(SICXE_SOURCE_DIR "/examples/" + source + ".sxe", source, error)) << error;
    }
    // Set for each case, before the passes run. Left out, a case after one with sic = true would
    // be assembled for the wrong machine and its n, i, b, p and e bits would not be explained.
    ws.SicMode = c.sic;
    Assemble(source);
    std::vector<std::string> out;
    // Asked after Assemble, since the explanation draws on what the passes left in ws. When pass 1
    // fails, pass 2 hasn't run, and the line must still be explained from pass 1 alone.
    const std::string text = ExplainLine(ws, c.line);
    // Takes the text up to the next newline and steps past it: "a\nb\n" gives "a" and "b" with no
    // empty piece behind them, and an empty text gives no lines.
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t end = text.find('\n', from);
      out.push_back(text.substr(from, end - from));
      from = end + 1;
    }
    return out;
  }
  void Check(const ExplainCase& c) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> got = Explained(c);
    for (const std::string& want : c.lines) {
      // Compares whole lines, so "003" inside a longer line doesn't count as found. A missing line
      // doesn't end the loop, and the lambda that joins the full explanation runs only on a
      // failure, because gtest evaluates the streamed message only then.
      EXPECT_NE(std::find(got.begin(), got.end(), want), got.end()) << "missing: " << want << "\nin:\n"
                                                                    << [&] {
                                                                         std::string all;
                                                                         for (const std::string& l : got)
                                                                           all += l + "\n";
                                                                         return all;
                                                                       }();
    }
  }
};

// LDA stands at 0 and the next instruction at 3, so DATA is at 3 + 4000 = 4003 = FA3. That is
// beyond the PC-relative limit of 2047 and no BASE is given, but it still fits the 12-bit field,
// which leads to direct addressing.
constexpr const char* kFar = "P\tSTART\t0\n\tLDA\tDATA\n\tRESB\t4000\nDATA\tWORD\t1\n\tEND\tP\n";
// The SIC form's 15-bit address can be moved by no M record: only a program that stays where it
// STARTs (not at 0) has it; one that may be loaded elsewhere is refused.
constexpr const char* kFarther = "P\tSTART\t100\n\tLDA\tDATA\n\tRESB\t5000\nDATA\tWORD\t1\n\tEND\tP\n";
// DATA is at 3 + 5000 = 5003 = 138B, past FFF, so the direct form is out here too. Only the START
// operand differs from kFarther, and that alone turns the accepted SIC form into an error.
constexpr const char* kFartherMoving = "P\tSTART\t0\n\tLDA\tDATA\n\tRESB\t5000\nDATA\tWORD\t1\n\tEND\tP\n";

// The wanted lines include the refused choices as well as the chosen one, in the order the
// assembler tries them: PC, base, direct, SIC form. For STCH BUFFER,X the next address is 1051, so
// PC would need 0036 - 1051 = -4123; from base 0033 the displacement is 3. Operation code 54 with
// n and i gives 57, the x and b bits give C, and the result is 57C003.
TEST_F(Explain, EachWayAnAddressIsPlaced) {
  const ExplainCase cases[] = {
      {"base-relative, indexed (COPY's STCH)",
       "copy",
       false,
       33,
       {T("33") + T(Txt::LineSuffix) + ": STCH BUFFER,X", T(Txt::ExplainLocation) + "104E",
        T(Txt::ExplainInstruction) + "STCH" + T(Txt::ExplainOpcode) + "54, 3" + T(Txt::ExplainFormatSuffix),
        T(Txt::ExplainIndexed), "n=1 i=1 x=1 b=1 p=0 e=0", T(Txt::ExplainTarget) + "BUFFER = 0036",
        T(Txt::ExplainPcRefused) + "-4123" + T(Txt::ExplainPcRange) + "1051)",
        T(Txt::ExplainBaseChosen) + "0033" + T(Txt::ExplainFrom) + "4" + T(Txt::LineSuffix) + "BASE LENGTH), " +
            T(Txt::ExplainDisplacement) + "003",
        T(Txt::ExplainObjectCode) + "57C003"}},
      {"PC-relative",
       "copy",
       false,
       2,
       {"n=1 i=1 x=0 b=0 p=1 e=0", T(Txt::ExplainSimple), T(Txt::ExplainTarget) + "RETADR = 0030",
        T(Txt::ExplainPcChosen) + "0003, " + T(Txt::ExplainDisplacement) + "02D (45)",
        T(Txt::ExplainObjectCode) + "17202D"}},
      {"direct: neither PC nor a base reaches",
       kFar,
       false,
       2,
       {"n=1 i=1 x=0 b=0 p=0 e=0", T(Txt::ExplainPcRefused) + "4000" + T(Txt::ExplainPcRange) + "0003)",
        T(Txt::ExplainNoBase), T(Txt::ExplainDirectChosen), T(Txt::ExplainAddressField) + "FA3",
        T(Txt::ExplainObjectCode) + "030FA3"}},
      {"SIC form: past FFF",
       kFarther,
       false,
       2,
       {"n=0 i=0 x=0 b=0 p=0 e=0", T(Txt::ExplainDirectRefused), T(Txt::ExplainSicFormChosen),
        T(Txt::ExplainAddressField) + "148B", T(Txt::ExplainObjectCode) + "00148B"}},
      {"SIC form refused in a program that may move",
       kFartherMoving,
       false,
       2,
       {T(Txt::ExplainError) + T(Txt::SicFormNotRelocatable) + "DATA"}},
      {"format 4 with its M record",
       "copy",
       false,
       5,
       {T(Txt::ExplainInstruction) + "JSUB" + T(Txt::ExplainOpcode) + "48, 4" + T(Txt::ExplainFormatSuffix),
        T(Txt::ExplainExtended), "n=1 i=1 x=0 b=0 p=0 e=1", T(Txt::ExplainTarget) + "RDREC = 1036",
        T(Txt::ExplainAddressField) + "01036", T(Txt::ExplainModRecord) + "M00000705" + T(Txt::ExplainModReason),
        T(Txt::ExplainObjectCode) + "4B101036"}},
      {"immediate",
       "copy",
       false,
       13,
       {T(Txt::ExplainImmediate), "n=0 i=1 x=0 b=0 p=0 e=0", T(Txt::ExplainValue) + "3 = 003",
        T(Txt::ExplainObjectCode) + "010003"}},
      {"indirect",
       "copy",
       false,
       16,
       {T(Txt::ExplainIndirect), "n=1 i=0 x=0 b=0 p=1 e=0", T(Txt::ExplainTarget) + "RETADR = 0030",
        T(Txt::ExplainObjectCode) + "3E2003"}},
      {"no operand", "copy", false, 37, {"n=1 i=1 x=0 b=0 p=0 e=0", T(Txt::ExplainNoOperand)}},
      {"format 2", "copy", false, 31, {T(Txt::ExplainFormat2) + "r1=A(0) r2=S(4)", T(Txt::ExplainObjectCode) + "A004"}},
      {"the SIC machine, indexed",
       "sic",
       true,
       32,
       {T(Txt::ExplainSicMachine), "x=1", T(Txt::ExplainTarget) + "BUFFER = 1039", T(Txt::ExplainAddressField) + "1039",
        T(Txt::ExplainObjectCode) + "549039"}},
      {"a literal and its pool",
       "copylit",
       false,
       11,
       {T(Txt::ExplainLiteral) + "=C'EOF'" + T(Txt::ExplainLiteralPool) + "17" + T(Txt::LineSuffix) + "LTORG" +
        T(Txt::ExplainAtAddress) + "002D"}},
  };
  for (const ExplainCase& c : cases) Check(c);
}

// The numbers at the ends of the lines are the ones the cases ask for, so a line put in between
// shifts them all. START reads its operand as hexadecimal (100 is 0100), while ORG reads decimal
// (300 is 012C). The counter runs 0100, 012C, 012F after WORD, back to 0100 by the empty ORG, then
// 0102, 0108, 010B after LDA and 010C after the literal pool.
constexpr const char* kDirectives =
    "P\tSTART\t100\n"   // 1
    "\tBASE\tDATA\n"    // 2
    "\tNOBASE\n"        // 3
    "\tORG\t300\n"      // 4
    "DATA\tWORD\t7\n"   // 5
    "\tORG\n"           // 6
    "C\tBYTE\tC'AB'\n"  // 7
    "W\tRESW\t2\n"      // 8
    "TEN\tEQU\t10\n"    // 9
    "\tLDA\t=X'01'\n"   // 10
    "\tLTORG\n"         // 11
    "\tEND\tP\n";       // 12

// BASE names DATA three lines before its definition, yet its value must appear as 012C: the
// explanation shows the address known after the whole source was read.
TEST_F(Explain, EachDirectiveAndWhatItDidToTheCounter) {
  const std::string moves(Txt::ExplainLocctrMoves), same(Txt::ExplainLocctrSame), arrow(" \xA1\xE6 ");
  // Directives that take up storage state the growth in decimal bytes, such as +6 for two words in
  // RESW and +12 for two six-byte items in RESF. START, ORG, LTORG and USE are expected with the
  // two addresses alone, and as lines are matched whole, the difference matters. For USE and CSECT
  // the location is already 0000 in the block or section being entered, not the one being left.
  const ExplainCase cases[] = {
      {"START", kDirectives, false, 1, {T(Txt::ExplainStart), moves + "0000" + arrow + "0100"}},
      {"BASE", kDirectives, false, 2, {T(Txt::ExplainBase), T(Txt::ExplainValue) + "DATA = 012C", same + "0100"}},
      {"NOBASE", kDirectives, false, 3, {T(Txt::ExplainNoBaseDirective), same + "0100"}},
      {"ORG", kDirectives, false, 4, {T(Txt::ExplainOrg), moves + "0100" + arrow + "012C"}},
      {"WORD",
       kDirectives,
       false,
       5,
       {T(Txt::ExplainWord), moves + "012C" + arrow + "012F (+3" + T(Txt::ExplainBytes) + ")",
        T(Txt::ExplainObjectCode) + "000007"}},
      {"ORG back", kDirectives, false, 6, {moves + "012F" + arrow + "0100"}},
      {"BYTE",
       kDirectives,
       false,
       7,
       {T(Txt::ExplainByte), moves + "0100" + arrow + "0102 (+2" + T(Txt::ExplainBytes) + ")",
        T(Txt::ExplainObjectCode) + "4142"}},
      {"RESW",
       kDirectives,
       false,
       8,
       {T(Txt::ExplainResw), moves + "0102" + arrow + "0108 (+6" + T(Txt::ExplainBytes) + ")"}},
      {"RESF",
       "P\tSTART\t100\nF\tRESF\t2\n\tEND\tP\n",
       false,
       2,
       {T(Txt::ExplainResf), moves + "0100" + arrow + "010C (+12" + T(Txt::ExplainBytes) + ")"}},
      {"EQU", kDirectives, false, 9, {T(Txt::ExplainEqu) + "TEN = 000A", same + "0108"}},
      {"LTORG",
       kDirectives,
       false,
       11,
       {T(Txt::ExplainLtorg), moves + "010B" + arrow + "010C",
        T(Txt::ExplainPlaced) + "=X'01'" + T(Txt::ExplainAtAddress) + "010B, " + T(Txt::ExplainObjectCode) + "01"}},
      {"END", kDirectives, false, 12, {T(Txt::ExplainEnd), same + "010C"}},
      {"RESB",
       "copy",
       false,
       20,
       {T(Txt::ExplainResb), moves + "0036" + arrow + "1036 (+4096" + T(Txt::ExplainBytes) + ")"}},
      {"USE",
       "blocks",
       false,
       15,
       {T(Txt::ExplainLocation) + "0000" + T(Txt::ExplainFrom) + T(Txt::ExplainBlock) + "CDATA)", T(Txt::ExplainUse),
        moves + "0027" + arrow + "0000"}},
      {"EXTDEF", "sections", false, 2, {T(Txt::ExplainExtDef)}},
      {"EXTREF", "sections", false, 3, {T(Txt::ExplainExtRef)}},
      {"CSECT",
       "sections",
       false,
       26,
       {T(Txt::ExplainLocation) + "0000" + T(Txt::ExplainFrom) + T(Txt::ExplainSection) + "RDREC)",
        T(Txt::ExplainCsect)}},
  };
  for (const ExplainCase& c : cases) Check(c);
}

// CLEAR Q passes the first pass and is refused when encoded, while FOO stops the program in pass
// 1; both must end up as an error with a hint. LDA #1 is an error only because sic is true. Blank,
// comment and nonexistent lines get an answer of their own instead of an empty text.
TEST_F(Explain, AnErrorAndWhatWasExpected) {
  const ExplainCase cases[] = {
      {"pass 2: a register",
       "P\tSTART\t0\n\tCLEAR\tQ\n\tEND\tP\n",
       false,
       2,
       {T(Txt::ExplainError) + T(Txt::BadRegister) + "Q", T(Txt::ExplainExpected) + T(Txt::ExpectRegister)}},
      {"pass 1: an operation",
       "P\tSTART\t0\n\tFOO\n\tEND\tP\n",
       false,
       2,
       {T(Txt::ExplainError) + T(Txt::InvalidOpcode) + "FOO", T(Txt::ExplainExpected) + T(Txt::ExpectOperation)}},
      {"SIC mode: immediate",
       "P\tSTART\t0\n\tLDA\t#1\n\tEND\tP\n",
       true,
       2,
       {T(Txt::ExplainError) + T(Txt::SicNoImmediate) + "#1", T(Txt::ExplainExpected) + T(Txt::ExpectSic)}},
      {"a blank line", "P\tSTART\t0\n\n\tEND\tP\n", false, 2, {T(Txt::ExplainBlank)}},
      {"a comment", "P\tSTART\t0\n. note\n\tEND\tP\n", false, 2, {T(Txt::ExplainComment)}},
      {"past the source", "P\tSTART\t0\n\tEND\tP\n", false, 9, {T(Txt::ExplainNoLine) + "9"}},
  };
  for (const ExplainCase& c : cases) Check(c);
}

}  // namespace
