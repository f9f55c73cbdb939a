#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Devices.h"
#include "Machine.h"

/// Devices for tests: every device reads from one input text and writes to one output text; the
/// device numbers used are recorded.
class ScriptedDevices : public Devices {
 public:
  std::string input, output, readError;
  std::vector<int> used;
  std::size_t position = 0;

  bool Test(std::uint8_t device) override {
    used.push_back(device);
    return true;
  }
  bool Read(std::uint8_t device, std::uint8_t& byte, std::string& error) override {
    used.push_back(device);
    if (!readError.empty()) {
      error = readError;
      return false;
    }
    byte = position < input.size() ? static_cast<std::uint8_t>(input[position++]) : 0;
    return true;
  }
  bool Write(std::uint8_t device, std::uint8_t byte, std::string&) override {
    used.push_back(device);
    output.push_back(static_cast<char>(byte));
    return true;
  }
};

/// Bytes placed at an address.
struct Bytes {
  std::uint32_t address;
  std::vector<std::uint8_t> bytes;
};

inline bool operator==(const Registers& a, const Registers& b) {
  return a.A == b.A && a.X == b.X && a.L == b.L && a.B == b.B && a.S == b.S && a.T == b.T && a.PC == b.PC &&
         a.SW == b.SW && a.F == b.F;
}

inline std::ostream& operator<<(std::ostream& os, const Registers& r) {
  char line[200];
  std::snprintf(line, sizeof line, "A=%06X X=%06X L=%06X B=%06X S=%06X T=%06X PC=%06X SW=%06X F=%012llX", r.A, r.X, r.L,
                r.B, r.S, r.T, r.PC, r.SW, static_cast<unsigned long long>(r.F));
  return os << line;
}

/// SW holding only a condition code.
inline constexpr std::uint32_t kSwLess = Machine::kLess << Machine::kConditionShift;
inline constexpr std::uint32_t kSwEqual = Machine::kEqual << Machine::kConditionShift;
inline constexpr std::uint32_t kSwGreater = Machine::kGreater << Machine::kConditionShift;

/// A machine over scripted devices with code placed at 0x1000, where the runs start.
class MachineTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kStart = 0x1000;
  ScriptedDevices devices;
  Machine machine{devices};

  void Place(const Bytes& b) {
    for (std::size_t i = 0; i < b.bytes.size(); ++i) machine.Memory()[b.address + i] = b.bytes[i];
  }
  /// Code at kStart, the given registers with PC at kStart.
  void Prepare(const std::vector<std::uint8_t>& code, Registers regs) {
    Place({kStart, code});
    regs.PC = kStart;
    machine.Regs() = regs;
  }
  std::vector<std::uint8_t> Read(std::uint32_t address, std::size_t n) const {
    return {machine.Memory() + address, machine.Memory() + address + n};
  }
};
