// The linking loader on any bytes as an object program, then the machine on whatever it loaded:
// neither may read or write outside its memory, whatever the records or the code say.
// Input: the object program's text; a program that loads runs for at most 20 000 instructions,
// its devices reading the input's own bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Devices.h"
#include "LinkingLoader.h"
#include "Machine.h"

namespace {

class InputDevices : public Devices {
 public:
  explicit InputDevices(const std::string& input) : input_(input) {}
  bool Test(std::uint8_t) override { return true; }
  bool Read(std::uint8_t, std::uint8_t& byte, std::string&) override {
    byte = position_ < input_.size() ? static_cast<std::uint8_t>(input_[position_++]) : 0;
    return true;
  }
  bool Write(std::uint8_t, std::uint8_t, std::string&) override { return true; }
  void Rewind() { position_ = 0; }

 private:
  const std::string& input_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One machine (a megabyte of memory) for every input; its devices read the current input.
  static std::string text;
  static InputDevices devices(text);
  static Machine* machine = new Machine(devices);
  text.assign(reinterpret_cast<const char*>(data), size);
  devices.Rewind();
  machine->ClearMemory();
  LoadedProgram program;
  std::vector<LoadError> errors;
  if (LoadObjectFiles({{"fuzz.obj", text}}, std::nullopt, {machine->Memory(), Machine::kMemorySize}, program, errors)) {
    machine->Reset(program.entry);
    machine->Run(20000);
  }
  return 0;
}
