// The macro processor: the textbook's figures expanded statement for statement and assembled to
// the same object program as their expansion, the features one by one, the tables, and the errors.
#include <fstream>
#include <sstream>

#include "AssemblerFixture.h"
#include "Fields.h"
#include "HexText.h"
#include "Lookups.h"
#include "MacroProcessor.h"
#include "PassStepper.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TableText(const TextTable& table) {
  std::string out;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < table.Columns(); ++column) out.append(table.Cell(column, row)).append("|");
    out += '\n';
  }
  return out;
}

const char* const kFigures[] = {"fig4_1", "fig4_3", "fig4_7", "fig4_8", "fig4_9", "fig4_10"};

class MacroTest : public WholeProgramFixture {
 protected:
  // The statements of a buffer as the passes split them, comment and blank lines left out.
  Strings Statements(const TextBuffer& buffer) {
    Strings out;
    for (std::size_t i = 0; i < buffer.Count(); ++i) {
      const std::string_view raw = buffer.Line(i);
      const std::string_view t = TrimText(raw);
      if (t.empty() || t[0] == '.') continue;
      SplitFields(ws, t, IsIndented(raw));
      out.push_back(ws.CurLabel + " | " + ws.CurOpcode + " | " + ws.CurOperand);
    }
    return out;
  }
  Strings Expand(const std::string& source) {
    ws.EditWindow.SetText(source);
    ws.ErrorCount = 0;
    ws.MessageWindow.Clear();
    ExpandMacros(ws);
    return Lines(ws.Macro.Expanded);
  }
  // What the passes make of a source: its object program, and its error messages without their
  // line numbers (a generated line is named by its invocation's line, the expansion by its own).
  struct Products {
    Strings object, messages;
  };
  Products ProductsOf(const std::string& source) {
    Assemble(source);
    Products p{Lines(ws.ObjectWindow), {}};
    for (const std::string& e : errors) p.messages.push_back(e.substr(e.find(Txt::LineSuffix)));
    return p;
  }
};

// Beck's chapter 4: each figure's source, and its expansion typed in as the book prints it.
TEST_F(MacroTest, TextbookFiguresExpandAsPrintedAndAssembleLikeTheirExpansion) {
  for (const char* figure : kFigures) {
    SCOPED_TRACE(figure);
    const std::string dir = SICXE_SOURCE_DIR "/tests/macro/";
    const std::string source = ReadText(dir + figure + ".sxe");
    const std::string printed = ReadText(dir + figure + ".expanded");
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(printed.empty());

    Expand(source);
    EXPECT_EQ(Lines(ws.MessageWindow), Strings{});
    TextBuffer book;
    book.SetText(printed);
    EXPECT_EQ(Statements(ws.Macro.Expanded), Statements(book));

    const Products fromMacros = ProductsOf(source);
    EXPECT_TRUE(ws.Macro.Active);
    const Products fromExpansion = ProductsOf(printed);
    EXPECT_EQ(fromMacros.object, fromExpansion.object);
    EXPECT_EQ(fromMacros.messages, fromExpansion.messages);
    // As printed, these programs START at 0 with no BASE, and a literal pool or a variable that
    // lies behind a large buffer is out of reach of every displacement; the 15-bit address that
    // would reach it is one no M record can move, so each such use is refused, in the expansion as
    // in the macro source. Nothing else may be wrong, and pass 2 must have run.
    for (const std::string& m : fromExpansion.messages)
      EXPECT_NE(m.find(Txt::SicFormNotRelocatable), std::string::npos) << m;
    EXPECT_GT(ws.ListWindow.Count(), 2u);
  }
}

struct ExpansionCase {
  const char* what;
  const char* source;
  Strings expanded;
};

TEST_F(MacroTest, ExpandsEachFeatureOfTheLanguage) {
  const ExpansionCase cases[] = {
      {"the invocation stays as a comment line, its label goes to the first statement",
       "M MACRO &A\n LDA &A\n STA &A\n MEND\nL1 M X1\n",
       {".L1 M X1", "L1 LDA X1", " STA X1"}},
      {"a first statement with a label of its own: the invocation's label on an EQU * before it",
       "M MACRO\nOWN LDA #1\n MEND\nL1 M\n",
       {".L1 M", "L1\tEQU\t*", "OWN LDA #1"}},
      {"a macro that generates no statement keeps the invocation's label on an EQU *",
       "M MACRO &A\n IF (&A EQ 1)\n LDA #1\n ENDIF\n MEND\nL1 M 0\n",
       {".L1 M 0", "L1\tEQU\t*"}},
      {"concatenation: X&ID and &ID->1",
       "M MACRO &ID\n LDA X&ID\n STA &ID->1\n MEND\n M A\n",
       {". M A", " LDA XA", " STA A1"}},
      {"an omitted positional argument is empty",
       "M MACRO &A,&B\n LDA &A&B\n MEND\n M ,Q\n M P\n",
       {". M ,Q", " LDA Q", ". M P", " LDA P"}},
      {"parameters inside C'…', X'…' and =X'…'",
       "M MACRO &D\n BYTE C'&D'\n BYTE X'&D'\n TD =X'&D'\n MEND\n M F1\n",
       {". M F1", " BYTE C'F1'", " BYTE X'F1'", " TD =X'F1'"}},
      {"keyword arguments with and without &, defaults, and mixed with positional ones",
       "M MACRO &P,&K=DEF,&L=\n LDA &P\n STA &K\n STX &L\n MEND\n M A,&L=B\n M A,K=C\n",
       {". M A,&L=B", " LDA A", " STA DEF", " STX B", ". M A,K=C", " LDA A", " STA C", " STX "}},
      {"names and mnemonics in any case", "inc macro &r\n lda &r\n mend\n INC Q\n", {". INC Q", " lda Q"}},
      {"what follows the arguments is a comment; a blank next to a comma is not",
       "M MACRO &A,&B\n LDA &A\n STA &B\n MEND\n M X, Y  COMMENT\n",
       {". M X, Y  COMMENT", " LDA X", " STA Y"}},
      {"an invocation inside a body expands in turn; $ labels differ per expansion",
       "IN MACRO &V\n$L LDA &V\n J $L\n MEND\nOUT MACRO &V\n IN &V\n IN &V\n MEND\n OUT Z\n",
       {". OUT Z", ". IN Z", "$ABL LDA Z", " J $ABL", ". IN Z", "$ACL LDA Z", " J $ACL"}},
      {"a question mark of the body stays itself",
       "M MACRO &A\n BYTE C'?1&A'\n MEND\n M Z\n",
       {". M Z", " BYTE C'?1Z'"}},
      {"SET, arithmetic, ELSE and AND/OR/NOT",
       "M MACRO &N\n&I SET &N*2+1\n IF (&I GT 4 AND NOT (&N EQ 9))\n WORD &I\n ELSE\n WORD 0\n ENDIF\n MEND\n M 2\n M "
       "1\n",
       {". M 2", " WORD 5", ". M 1", " WORD 0"}},
      {"texts compare as texts, numbers as numbers",
       "M MACRO &A\n IF (&A EQ 'XY' OR &A LT 010)\n WORD 1\n ENDIF\n MEND\n M XY\n M 9\n M B\n",
       {". M XY", " WORD 1", ". M 9", " WORD 1", ". M B"}},
      {"WHILE with %NITEMS and &P[&CTR]; an empty list has no items",
       "M MACRO &L\n&C SET 1\n WHILE (&C LE %NITEMS(&L))\n WORD &L[&C]\n&C SET &C+1\n ENDW\n MEND\n M (7,8)\n M\n M "
       "5\n",
       {". M (7,8)", " WORD 7", " WORD 8", ". M", ". M 5", " WORD 5"}},
      {"a macro that defines a macro; the inner one's parameters wait for its own invocation",
       "DEF MACRO &N\n&N MACRO &X\n LDA &X\n MEND\n MEND\n DEF GET\n GET Q\n",
       {". DEF GET", ". GET Q", " LDA Q"}},
      {"lines outside macros pass unchanged, blank and comment lines included",
       "\tLDA\tX   . keep\n\n. note\nM MACRO\n RSUB\n MEND\n",
       {"\tLDA\tX   . keep", "", ". note"}},
  };
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Expand(c.source), c.expanded);
    EXPECT_EQ(Lines(ws.MessageWindow), Strings{});
  }
}

TEST_F(MacroTest, TablesShowDefinitionsAndTheLastInvocationsArguments) {
  Expand("M MACRO &A,&B=2\n LDA &A\n MEND\nN MACRO\n RSUB\n MEND\n M X\n");
  const TextTable& nam = ws.Macro.NAMTAB;
  EXPECT_EQ((Strings{nam.Cell(0, 1), nam.Cell(1, 1), nam.Cell(2, 1)}), (Strings{"M", "1", "3"}));
  EXPECT_EQ((Strings{nam.Cell(0, 2), nam.Cell(1, 2), nam.Cell(2, 2)}), (Strings{"N", "4", "6"}));
  Strings deftab;
  for (int row = 1; row <= 6; ++row) deftab.push_back(ws.Macro.DEFTAB.Cell(0, row));
  EXPECT_EQ(deftab, (Strings{"M MACRO &A,&B=2", " LDA ?1", "MEND", "N MACRO", " RSUB", "MEND"}));
  const TextTable& arg = ws.Macro.ARGTAB;
  EXPECT_EQ((Strings{arg.Cell(0, 1), arg.Cell(1, 1), arg.Cell(2, 1)}), (Strings{"?1", "&A", "X"}));
  EXPECT_EQ((Strings{arg.Cell(0, 2), arg.Cell(1, 2), arg.Cell(2, 2)}), (Strings{"?2", "&B", "2"}));
  EXPECT_EQ(ws.Macro.SourceLine, (std::vector<std::int32_t>{6, 6}));
}

TEST_F(MacroTest, ListingNamesTheInvocationOfEachGeneratedLine) {
  Assemble("P START 0\nM MACRO &A\n LDA &A\n STA &A\n MEND\nGO M VAL\nVAL WORD 1\n END\n");
  ASSERT_EQ(errors, Strings{});
  const std::string from6 = "\t6" + std::string(Txt::GeneratedByLine);
  Strings marked, unmarked;
  for (const std::string& line : Lines(ws.ListWindow)) {
    const bool generated =
        line.size() > from6.size() && line.compare(line.size() - from6.size(), from6.size(), from6) == 0;
    (generated ? marked : unmarked).push_back(line.substr(0, generated ? line.size() - from6.size() : line.size()));
  }
  EXPECT_EQ(marked, (Strings{"0000\tGO LDA VAL\t\t\t032003", "0003\t STA VAL\t\t\t0F2000"}));
  EXPECT_EQ(unmarked, (Strings{"0000 \tP START 0", "\t.GO M VAL", "0006\tVAL WORD 1\t\t\t000001", "\t END"}));
}

TEST_F(MacroTest, ASourceWithoutMacroIsLeftAsItIs) {
  Expand(" LDA X\n. MACROS ARE NOT USED HERE\n");
  EXPECT_TRUE(ws.Macro.Active);  // the word alone wakes the processor, which changes nothing
  EXPECT_EQ(Lines(ws.Macro.Expanded), (Strings{" LDA X", ". MACROS ARE NOT USED HERE"}));
  Expand(" LDA X\n");
  EXPECT_FALSE(ws.Macro.Active);
  EXPECT_EQ(ws.Macro.Expanded.Count(), 0u);
}

// The search for the word reads only some of a line's bytes: it must still find the word at
// every place in the line, in either case, and nothing that only resembles it.
TEST_F(MacroTest, TheWordWakesTheProcessorWhereverItStands) {
  for (const char* word : {"MACRO", "macro", "MaCrO"}) {
    for (std::size_t place = 0; place < 12; ++place) {
      for (std::size_t after = 0; after < 6; ++after) {
        const std::string line = std::string(place, 'A') + word + std::string(after, 'O');
        Expand(" LDA X\n" + line + "\n");
        EXPECT_TRUE(ws.Macro.Active) << line;
      }
    }
  }
  for (const char* text : {"MACR", "ACRO", "MACR\nO", "MAC RO", "MACR0", "MMACMACRMACROO"}) {
    Expand(std::string(" LDA X\n") + text + "\n");
    EXPECT_EQ(ws.Macro.Active, std::string_view(text) == "MMACMACRMACROO") << text;
  }
}

struct ErrorCase {
  const char* what;
  const char* source;
  Strings errors;
};

TEST_F(MacroTest, ErrorsStandOnTheirSourceLines) {
  const std::string deep = "R MACRO\n R\n MEND\n R\n";
  const std::string endless =
      "IN MACRO\n&I SET 0\n WHILE (&I LT 60000)\n&I SET &I+1\n ENDW\n MEND\n"
      "OUT MACRO\n&J SET 0\n WHILE (&J LT 60000)\n IN\n&J SET &J+1\n ENDW\n MEND\n\n OUT\n";
  const std::string spin = "W MACRO\n&I SET 0\n WHILE (1 EQ 1)\n&I SET &I+1\n ENDW\n MEND\n W\n";
  const ErrorCase cases[] = {
      {"MACRO without MEND", "P START 0\nM MACRO\n LDA X\n END\n", {Err(2, Txt::MacroWithoutMend, "M")}},
      {"MEND without MACRO", "P START 0\nM MACRO\n MEND\n MEND\n END\n", {Err(4, Txt::MendWithoutMacro)}},
      {"a macro defined twice", "M MACRO\n MEND\nM MACRO\n MEND\n", {Err(3, Txt::MacroDefinedTwice, "M")}},
      {"MACRO without a name", " MACRO\n MEND\n", {Err(1, Txt::MacroWithoutName)}},
      {"a parameter without &", "M MACRO A\n MEND\n", {Err(1, Txt::BadMacroParameter, "A")}},
      {"too many arguments", "M MACRO &A\n MEND\n M 1,2\n", {Err(3, Txt::TooManyArguments, "M")}},
      {"an unknown keyword", "M MACRO &A=1\n MEND\n M &B=2\n", {Err(3, Txt::UnknownKeyword, "&B")}},
      {"ENDIF without IF", "M MACRO\n ENDIF\n MEND\n", {Err(2, Txt::UnbalancedMacroBlock, "ENDIF")}},
      {"IF without ENDIF", "M MACRO\n IF (1 EQ 1)\n MEND\n", {Err(2, Txt::UnbalancedMacroBlock, "IF")}},
      {"a second ELSE",
       "M MACRO\n IF (1 EQ 1)\n ELSE\n ELSE\n ENDIF\n MEND\n",
       {Err(4, Txt::UnbalancedMacroBlock, "ELSE")}},
      {"WHILE closed by ENDIF",
       "M MACRO\n WHILE (1 EQ 1)\n ENDIF\n MEND\n",
       {Err(3, Txt::UnbalancedMacroBlock, "ENDIF"), Err(2, Txt::UnbalancedMacroBlock, "WHILE")}},
      {"ENDW without WHILE", "M MACRO\n ENDW\n MEND\n", {Err(2, Txt::UnbalancedMacroBlock, "ENDW")}},
      {"expansion deeper than 100 levels", deep.c_str(), {Err(4, Txt::MacroTooDeep, "R")}},
      {"a WHILE of more than 65 536 rounds", spin.c_str(), {Err(7, Txt::WhileTooLong, "W")}},
      {"loops inside loops: more rows than any program needs",
       endless.c_str(),
       {Err(15, Txt::ExpansionTooLarge, "IN")}},
      {"an undefined SET symbol", "M MACRO &A\n WORD 1&B\n MEND\n\n M 1\n", {Err(5, Txt::UndefinedSetSymbol, "&B")}},
      {"a condition that cannot be read",
       "M MACRO\n IF (1 EQ)\n ENDIF\n MEND\n M\n",
       {Err(5, Txt::BadExpression, "(1 EQ)")}},
      {"SET outside a macro", "P START 0\nM MACRO\n MEND\n&X SET 1\n END\n", {Err(4, Txt::OutsideMacro, "SET")}},
      {"an error of a generated line names its invocation",
       "P START 0\nM MACRO &A\n LDA #1\n FOO &A\n MEND\n LDA #2\n M 5\n END\n",
       {Err(7, Txt::InvalidOpcode, "FOO")}},
      {"pass 2 too, behind literal lines",
       "P START 0\nM MACRO &A\n LDA &A\n MEND\n LDA =C'A'\n LTORG\n M NOWHERE\n END\n",
       {Err(7, "NOWHERE", Txt::Undefined)}},
      {"the end of the pass names the line after the source's last",
       "M MACRO\n RESB 32\n MEND\nP START FFFF0\n USE B\n M\n",
       {Err(7, Txt::MemoryOverflow, "100010")}},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Assemble(c.source);
    EXPECT_EQ(errors, c.errors);
  }
}

// The window's "매크로" step runs the processor alone: its errors are on their lines before pass 1
// has run, the stray MEND among them, and pass 2 waits for pass 1.
TEST_F(MacroTest, TheMacroStepReportsItsErrorsAlone) {
  const struct {
    const char* what;
    const char* source;
    Strings log;
  } cases[] = {
      {"MEND without MACRO",
       "P START 0\nM MACRO\n MEND\n LDA X\n MEND\nX WORD 1\n END\n",
       {Err(5, Txt::MendWithoutMacro), std::string(Txt::ErrorTotal) + "1" + std::string(Txt::ErrorTotalSuffix)}},
      {"MACRO without MEND",
       "P START 0\nM MACRO\n LDA X\n END\n",
       {Err(2, Txt::MacroWithoutMend, "M"), std::string(Txt::ErrorTotal) + "1" + std::string(Txt::ErrorTotalSuffix)}},
      {"no error", "M MACRO\n MEND\n M\n", {std::string(Txt::ErrorTotal) + "0" + std::string(Txt::ErrorTotalSuffix)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Assemble("P START 0\n RSUB\n END\n");  // a pass 1 and 2 that went well
    ASSERT_TRUE(ws.Pass1Ok);
    ws.EditWindow.SetText(c.source);
    AssembleMacros(ws);
    EXPECT_EQ(Lines(ws.MessageWindow), c.log);
    EXPECT_EQ(ws.ErrorCount, static_cast<int>(c.log.size()) - 1);
    EXPECT_EQ(ws.Records.errors.size(), c.log.size() - 1);
    EXPECT_FALSE(ws.Pass1Ok);
  }
}

// A name used ahead of its definition makes pass 1 read the source again; the macro processor's
// errors come from its one expansion and stand in the log of the last run once, with their records.
TEST_F(MacroTest, ErrorsOfTheExpansionSurviveTheRunsOfPassOne) {
  Assemble("P START 0\nM MACRO A\n MEND\nFIRST EQU LATER+1\nLATER EQU 5\n END\n");
  EXPECT_EQ(errors, Strings{Err(2, Txt::BadMacroParameter, "A")});
  EXPECT_EQ(ws.ErrorCount, 1);
  EXPECT_EQ(Address("FIRST"), "0006");  // the forward reference was settled by a later run
  ASSERT_EQ(ws.Records.errors.size(), 1u);
  EXPECT_EQ(ws.Records.errors[0].line, 2);
  EXPECT_EQ(ws.Records.ErrorAtLogLine(static_cast<std::size_t>(ws.Records.errors[0].logLine)), &ws.Records.errors[0]);
}

TEST_F(MacroTest, RunsWithoutTheTableRowsAsBefore) {
  // A table without MACRO leaves the source to the passes, which know no such operation.
  for (const char* name : {"MACRO", "MEND", "SET", "IF", "ELSE", "ENDIF", "WHILE", "ENDW"}) {
    const int row = FindOpcode(ws, name);
    ASSERT_NE(row, 0) << name;
    ws.OPtab.SetCell(0, row, "");
  }
  Assemble("P START 0\nM MACRO\nQ MEND\n END\n");
  EXPECT_FALSE(ws.Macro.Active);
  EXPECT_EQ(errors, (Strings{Err(2, Txt::InvalidOpcode, "MACRO"), Err(3, Txt::InvalidOpcode, "MEND")}));
}

// Everything the macro step leaves: the expansion with its source lines, the three tables, the log.
std::string MacroProducts(const Workspace& ws) {
  std::ostringstream out;
  for (std::size_t i = 0; i < ws.Macro.Expanded.Count(); ++i)
    out << (i < ws.Macro.SourceLine.size() ? ws.Macro.SourceLine[i] : -1) << ' ' << ws.Macro.Expanded.Line(i) << '\n';
  out << "SourceLine " << ws.Macro.SourceLine.size() << " Active " << ws.Macro.Active << " ErrorCount " << ws.ErrorCount
      << '\n'
      << TableText(ws.Macro.NAMTAB) << TableText(ws.Macro.DEFTAB) << TableText(ws.Macro.ARGTAB);
  for (const std::string& line : Lines(ws.MessageWindow)) out << line << '\n';
  return out.str();
}

bool StartsWith(const Strings& whole, const Strings& part) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// The macro step taken line by line: at every moment the expansion so far is the beginning of the
// whole step's, every generated line mapped to its source line, and after the last line the
// stepper stands where the whole step does; for each figure and for sources with errors.
TEST_F(MacroTest, SteppingLineByLineEndsWhereTheWholeStepDoes) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const char* figure : kFigures)
    sources.emplace_back(figure, ReadText(SICXE_SOURCE_DIR "/tests/macro/" + std::string(figure) + ".sxe"));
  sources.emplace_back("MEND without MACRO, too many arguments",
                       "P START 0\nM MACRO &A\n LDA &A\n MEND\n M X,Y\n MEND\n M X\nX WORD 1\n END\n");
  sources.emplace_back("MACRO without MEND", "P START 0\nM MACRO\n LDA X\n END\n");
  for (const auto& [what, source] : sources) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(source.empty());
    ws.EditWindow.SetText(source);
    AssembleMacros(ws);
    const std::string whole = MacroProducts(ws);
    const Strings expansion = Lines(ws.Macro.Expanded);
    const std::vector<std::int32_t> map = ws.Macro.SourceLine;

    PassStepper stepper(ws, PassStepper::kMacroStep);
    ASSERT_TRUE(stepper.Start());
    EXPECT_EQ(stepper.Moments(), static_cast<std::int32_t>(ws.EditWindow.Count()));
    EXPECT_EQ(stepper.Moment(), 0);
    EXPECT_EQ(ws.Macro.Expanded.Count(), 0u);
    while (!stepper.Finished()) {
      stepper.Step();
      const PassStepping& at = stepper.At();
      SCOPED_TRACE("moment " + std::to_string(stepper.Moment()));
      const Strings sofar = Lines(ws.Macro.Expanded);
      ASSERT_TRUE(StartsWith(expansion, sofar));
      ASSERT_EQ(ws.Macro.SourceLine.size(), sofar.size());
      EXPECT_TRUE(std::equal(ws.Macro.SourceLine.begin(), ws.Macro.SourceLine.end(), map.begin()));
      if (stepper.Finished()) break;
      EXPECT_EQ(at.lines.back(), stepper.Moment());
      EXPECT_EQ(at.record, -1);
      // The lines this moment added came from the source line just read.
      for (std::size_t i = static_cast<std::size_t>(at.expandedBefore); i < sofar.size(); ++i)
        EXPECT_EQ(ws.Macro.SourceLine[i] + 1, stepper.Moment()) << sofar[i];
    }
    EXPECT_EQ(MacroProducts(ws), whole);
    // Back to the start and straight to the end: the same.
    stepper.Restart();
    EXPECT_EQ(ws.Macro.Expanded.Count(), 0u);
    stepper.RunToEnd();
    EXPECT_EQ(MacroProducts(ws), whole);
  }
}

// The table rows appear at the step of the line that makes them: the prototype and each body line
// in DEFTAB as the definition is read, the NAMTAB row at its MEND, ARGTAB and the generated lines
// at an invocation.
TEST_F(MacroTest, EachTableRowAppearsAtTheStepOfItsLine) {
  const std::string source = ReadText(SICXE_SOURCE_DIR "/tests/macro/fig4_1.sxe");
  ws.EditWindow.SetText(source);
  auto lineOf = [&](std::string_view text) {
    for (std::size_t i = 0; i < ws.EditWindow.Count(); ++i)
      if (ws.EditWindow.Line(i).find(text) != std::string_view::npos) return static_cast<std::int32_t>(i) + 1;
    ADD_FAILURE() << text;
    return 0;
  };
  const std::int32_t prototype = lineOf("RDBUFF   MACRO"), clear = lineOf("CLEAR   X"), mend = lineOf("MEND"),
                     invocation = lineOf("RDBUFF  F1,BUFFER,LENGTH");
  PassStepper stepper(ws, PassStepper::kMacroStep);
  ASSERT_TRUE(stepper.Start());

  stepper.GoTo(prototype - 1);
  EXPECT_EQ(ws.Macro.DEFTAB.RowCount(), 1);  // the titles only
  stepper.Step();
  ASSERT_EQ(ws.Macro.DEFTAB.RowCount(), 2);
  EXPECT_EQ(ws.Macro.DEFTAB.Cell(0, 1), "RDBUFF   MACRO   &INDEV,&BUFADR,&RECLTH");
  EXPECT_EQ(stepper.At().deftabBefore, 0);
  EXPECT_EQ(ws.Macro.NAMTAB.RowCount(), 1);

  stepper.RunToLine(clear);  // the comment lines between keep no row
  EXPECT_EQ(stepper.At().deftabBefore, 1);
  ASSERT_EQ(ws.Macro.DEFTAB.RowCount(), 3);
  EXPECT_NE(ws.Macro.DEFTAB.Cell(0, 2).find("CLEAR"), std::string::npos);

  stepper.GoTo(mend - 1);
  EXPECT_EQ(ws.Macro.NAMTAB.RowCount(), 1);
  stepper.Step();
  EXPECT_EQ(stepper.At().namtabBefore, 0);
  ASSERT_EQ(ws.Macro.NAMTAB.RowCount(), 2);
  EXPECT_EQ(ws.Macro.NAMTAB.Cell(0, 1), "RDBUFF");
  EXPECT_EQ(ws.Macro.NAMTAB.Cell(2, 1), ToDecText(ws.Macro.DEFTAB.RowCount() - 1));
  EXPECT_FALSE(stepper.At().invoked);

  stepper.GoTo(invocation - 1);
  EXPECT_EQ(ws.Macro.ARGTAB.RowCount(), 1);
  const std::size_t before = ws.Macro.Expanded.Count();
  stepper.Step();
  EXPECT_TRUE(stepper.At().invoked);
  EXPECT_EQ(ws.Macro.ARGTAB.Cell(2, 1), "F1");
  EXPECT_EQ(ws.Macro.ARGTAB.Cell(2, 3), "LENGTH");
  EXPECT_EQ(static_cast<std::size_t>(stepper.At().expandedBefore), before);
  ASSERT_GT(ws.Macro.Expanded.Count(), before + 1);
  EXPECT_EQ(ws.Macro.Expanded.Line(before).substr(0, 6), ".CLOOP");
  stepper.Step();  // the next line invokes nothing
  EXPECT_FALSE(stepper.At().invoked);
}

// A source the processor has no work in has nothing to step: pass 1 is stepped at once.
TEST_F(MacroTest, ASourceWithoutMacrosHasNoMacroSteps) {
  ws.EditWindow.SetText("P START 0\n RSUB\n END\n");
  PassStepper stepper(ws, PassStepper::kMacroStep);
  EXPECT_FALSE(stepper.Start());
  EXPECT_FALSE(ws.Macro.Active);
}

}  // namespace
