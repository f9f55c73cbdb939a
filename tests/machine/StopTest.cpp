// How a run stops: a normal end, the step limit, breakpoints, and every error, each with a message
// that names the instruction's address.
#include <gtest/gtest.h>

#include "MachineFixture.h"
#include "Texts.h"

namespace {

// An instruction that must fail, and the text it must fail with. There are no registers for
// afterwards, because a failing instruction has to leave them as they were.
struct ErrorRow {
  const char* name;
  std::vector<std::uint8_t> code;  // at 1000
  Registers before;
  // The complete text, compared for equality and not searched for a part.
  std::string message;  // code page 949
};

// Builds the message for an error at 1000: the address prefix, six hex digits, " : ", then the
// reason and its detail, such as "DIV" or "FF". The views are turned into strings because
// operator+ does not join a string and a string_view.
std::string At1000(std::string_view what, std::string_view detail) {
  return std::string(Txt::MachineAddress) + "001000 : " + std::string(what) + std::string(detail);
}

// Some addresses worked through. The load past the end is FFFFF + X 1 = 100000. The word store
// starts inside memory at FFFFE, but its third byte would be at 100000; the message gives the
// start. FFFFF0 + 010 gives 1000000, so the sum is not wrapped to 24 bits. 418800000000 is 0.5 x
// 2^24 = 2^23, one more than the largest signed 24-bit number.
const ErrorRow kErrors[] = {
    {"undefined opcode", {0xFF, 0x00, 0x00}, {}, At1000(Txt::InvalidOpcode, "FF")},
    // Formats 1 and 2 have no n and i bits: these bytes are no instruction, not their neighbours.
    {"ADDR with n set", {0x92, 0x40}, {}, At1000(Txt::InvalidOpcode, "92")},
    {"COMPR with i set", {0xA1, 0x40}, {}, At1000(Txt::InvalidOpcode, "A1")},
    {"TIXR with n and i set", {0xBB, 0x50}, {}, At1000(Txt::InvalidOpcode, "BB")},
    {"FIX with i set", {0xC5}, {.F = 0x401800000000}, At1000(Txt::InvalidOpcode, "C5")},
    {"FLOAT with n set", {0xC2}, {}, At1000(Txt::InvalidOpcode, "C2")},
    {"SIO with i set", {0xF1}, {}, At1000(Txt::InvalidOpcode, "F1")},
    {"ADDR with i set", {0x91, 0x40}, {}, At1000(Txt::InvalidOpcode, "91")},
    {"DIV by zero", {0x25, 0x00, 0x00}, {.A = 5}, At1000(Txt::DivideByZero, "DIV")},
    {"DIVR by zero", {0x9C, 0x40}, {.A = 5}, At1000(Txt::DivideByZero, "DIVR")},
    {"DIVF by zero", {0x67, 0x20, 0xFD}, {.F = 0x401800000000}, At1000(Txt::DivideByZero, "DIVF")},
    {"SVC", {0xB0, 0x00}, {}, At1000(Txt::NotExecutable, "SVC")},
    {"SIO", {0xF0}, {}, At1000(Txt::NotExecutable, "SIO")},
    {"HIO", {0xF4}, {}, At1000(Txt::NotExecutable, "HIO")},
    {"TIO", {0xF8}, {}, At1000(Txt::NotExecutable, "TIO")},
    {"LPS", {0xD3, 0x20, 0xFD}, {}, At1000(Txt::NotExecutable, "LPS")},
    {"STI", {0xD7, 0x20, 0xFD}, {}, At1000(Txt::NotExecutable, "STI")},
    {"SSK", {0xEF, 0x20, 0xFD}, {}, At1000(Txt::NotExecutable, "SSK")},
    {"load past the end of memory", {0x03, 0x9F, 0xFF, 0xFF}, {.X = 1}, At1000(Txt::MemoryOutOfRange, "100000")},
    {"word store across the end of memory", {0x0F, 0x1F, 0xFF, 0xFE}, {}, At1000(Txt::MemoryOutOfRange, "0FFFFE")},
    {"base-relative past memory", {0x03, 0x40, 0x10}, {.B = 0xFFFFF0}, At1000(Txt::MemoryOutOfRange, "1000000")},
    {"indirect address past memory", {0x02, 0x20, 0xFD}, {}, At1000(Txt::MemoryOutOfRange, "FFFFFF")},
    {"register 7", {0xB4, 0x70}, {}, At1000(Txt::BadRegister, "CLEAR 70")},
    {"TIXR F", {0xB8, 0x60}, {}, At1000(Txt::BadRegister, "TIXR 60")},
    {"b and p together", {0x03, 0x60, 0x00}, {}, At1000(Txt::BadAddressing, "LDA")},
    {"format 4 with p", {0x03, 0x30, 0x00, 0x00}, {}, At1000(Txt::BadAddressing, "LDA")},
    {"FIX of 2^23", {0xC4}, {.F = 0x418800000000}, At1000(Txt::FloatOutOfRange, "FIX")},
    {"ADDF past the largest exponent", {0x5B, 0x20, 0xFD}, {.F = 0x7FF800000000}, At1000(Txt::FloatOutOfRange, "ADDF")},
};

class MachineError : public MachineTest, public ::testing::WithParamInterface<ErrorRow> {};

// Runs the row's instruction and checks that the error is reported and that nothing was changed or
// counted.
TEST_P(MachineError, StopsAtTheInstructionWithItsMessage) {
  const ErrorRow& row = GetParam();
  Prepare(row.code, row.before);
  // Data the rows read: 7FF800000000 for ADDF, 0 for DIVF, FFFFFF as the indirect address.
  Place({0x1100, {0xFF, 0xFF, 0xFF}});
  // ADDF and DIVF read six bytes at 1100, so their operands replace the FFFFFF placed there for
  // the other rows.
  if (row.code[0] == 0x5B) Place({0x1100, {0x7F, 0xF8, 0, 0, 0, 0}});
  if (row.code[0] == 0x67) Place({0x1100, {0, 0, 0, 0, 0, 0}});
  // A copy taken after Prepare, so it includes the PC of 1000 and does not follow later changes to
  // the machine.
  const Registers before = machine.Regs();
  // The limit is well above one, so a row that fails to raise its error shows up as a different
  // kind of stop or a later address.
  const StopReason stop = machine.Run(10);
  EXPECT_EQ(stop.kind, StopKind::Error);
  EXPECT_EQ(stop.message, row.message);
  // This covers the PC too: it still points at the failing instruction and not past it.
  EXPECT_EQ(machine.Regs(), before) << "an instruction that stops changes nothing";
  EXPECT_EQ(machine.Executed(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, MachineError, ::testing::ValuesIn(kErrors), [](const auto& info) {
  std::string name;
  // No index is added here, so the row names must stay distinct once punctuation has become
  // underscores.
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

// The jump at 1003 has displacement FFD, or -3, counted from 1006, so its target is its own
// address. It is still counted, which makes two instructions with the LDA.
TEST_F(MachineTest, AJumpToItselfEndsTheRun) {
  Prepare({0x01, 0x00, 0x05, 0x3F, 0x2F, 0xFD}, {});  // LDA #5; HALT J HALT
  const StopReason stop = machine.Run(1000);
  EXPECT_EQ(stop.kind, StopKind::Ended);
  EXPECT_EQ(stop.message, Txt::ProgramEnded);
  EXPECT_EQ(machine.Regs().PC, 0x1003u);
  EXPECT_EQ(machine.Executed(), 2u);
}

TEST_F(MachineTest, AReturnToTheStartingLEndsTheRun) {
  // Reset, unlike Prepare, leaves the return address in L. The program has to save it first,
  // because JSUB overwrites L.
  machine.Reset(kStart);
  // STL RETADR; JSUB SUB; J @RETADR, with RETADR at 1100 and SUB (LDA #7; RSUB) at 1010.
  Place({kStart, {0x17, 0x20, 0xFD, 0x4B, 0x20, 0x0A, 0x3E, 0x20, 0xF7}});
  Place({0x1010, {0x01, 0x00, 0x07, 0x4F, 0x00, 0x00}});
  EXPECT_EQ(machine.Regs().L, Machine::kReturnAddress);
  const StopReason stop = machine.Run(1000);
  EXPECT_EQ(stop.kind, StopKind::Ended) << stop.message;
  EXPECT_EQ(machine.Regs().A, 7u);
  // STL, JSUB, LDA, RSUB and the indirect J. The RSUB returns to 1006 and does not end the run;
  // only the last jump reaches the return address.
  EXPECT_EQ(machine.Executed(), 5u);
  EXPECT_EQ(machine.Regs().PC, Machine::kReturnAddress);
}

TEST_F(MachineTest, TheStepLimitStopsAnEndlessLoopAndRunGoesOn) {
  // LOOP TIXR T; J LOOP: never ends by itself.
  Prepare({0xB8, 0x50, 0x3F, 0x2F, 0xFB}, {.T = 0x100});
  StopReason stop = machine.Run(1001);
  EXPECT_EQ(stop.kind, StopKind::StepLimit);
  EXPECT_EQ(stop.message, std::string(Txt::StepLimitReached) + "1001");
  // 1001 steps are 500 rounds of TIXR and J plus one more TIXR, so X is 501 and the J at 1002 is
  // next. X passing T = 256 changes nothing, as the J is unconditional.
  EXPECT_EQ(machine.Regs().X, 501u);
  EXPECT_EQ(machine.Regs().PC, 0x1002u);
  stop = machine.Run(1);
  EXPECT_EQ(machine.Regs().PC, 0x1000u);
  // The count goes on across calls of Run, while the limit applies to each call separately.
  EXPECT_EQ(machine.Executed(), 1002u);
}

TEST_F(MachineTest, BreakpointsStopBeforeTheirInstructionAndRunContinuesFromThem) {
  // CLEAR X; LOOP TIXR T; JLT LOOP; J * : three rounds with T = 3.
  Prepare({0xB4, 0x10, 0xB8, 0x50, 0x3B, 0x2F, 0xFB, 0x3F, 0x2F, 0xFD}, {.T = 3});
  // The address of the JLT, so each stop comes after the TIXR of that round.
  machine.SetBreakpoint(0x1004, true);
  StopReason stop = machine.Run(1000);
  EXPECT_EQ(stop.kind, StopKind::Breakpoint);
  EXPECT_EQ(machine.Regs().PC, 0x1004u);
  EXPECT_EQ(machine.Regs().X, 1u);
  // The run starts on the breakpoint itself and must get past it; otherwise it would stop at once
  // with X still 1.
  stop = machine.Run(1000);
  EXPECT_EQ(stop.kind, StopKind::Breakpoint);
  EXPECT_EQ(machine.Regs().X, 2u);
  machine.SetBreakpoint(0x1004, false);
  // With the breakpoint gone, JLT is taken once more, X reaches 3 and equals T, and control falls
  // through to the J at 1007 that jumps to itself.
  stop = machine.Run(1000);
  EXPECT_EQ(stop.kind, StopKind::Ended);
  EXPECT_EQ(machine.Regs().X, 3u);
  EXPECT_EQ(machine.Regs().PC, 0x1007u);
}

TEST_F(MachineTest, AnInstructionRunningPastTheEndOfMemoryStops) {
  Place({Machine::kMemorySize - 2, {0x03, 0x00}});  // a format-3 LDA with one byte missing
  // The third byte would be at 100000. The message therefore has two addresses: where the
  // instruction starts and the first one outside memory.
  machine.Regs().PC = Machine::kMemorySize - 2;
  const StopReason stop = machine.Run(5);
  EXPECT_EQ(stop.kind, StopKind::Error);
  EXPECT_EQ(stop.message,
            std::string(Txt::MachineAddress) + "0FFFFE : " + std::string(Txt::MemoryOutOfRange) + "100000");

  machine.Regs().PC = 0x200000;  // a jump outside memory that is not the return address
  EXPECT_EQ(machine.Run(5).message,
            std::string(Txt::MachineAddress) + "200000 : " + std::string(Txt::MemoryOutOfRange) + "200000");
}

TEST_F(MachineTest, ADeviceThatCannotBeReadStopsTheRunWithItsMessage) {
  devices.readError = "cannot read F1";
  // An RD with immediate addressing, so the device number F1 comes from the instruction itself and
  // no operand in memory is involved.
  Prepare({0xD9, 0x00, 0xF1}, {});
  const StopReason stop = machine.Run(5);
  EXPECT_EQ(stop.kind, StopKind::Error);
  EXPECT_EQ(stop.message, std::string(Txt::MachineAddress) + "001000 : cannot read F1");
  // The PC stays on the RD, as with the other errors.
  EXPECT_EQ(machine.Regs().PC, 0x1000u);
}

}  // namespace
