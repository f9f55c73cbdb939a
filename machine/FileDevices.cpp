/*
 * Backs each device number with a file, holding input and output in memory during a run. The first
 * Read of a device loads its whole file, later ones advance a position, and Write only appends to
 * a buffer. Nothing reaches the disk until Flush, and Rewind drops all of this state, so Flush
 * must come first if the output is to be kept.
 */
#include "FileDevices.h"

#include <utility>

#include "AtomicFile.h"
#include "OutputFile.h"
#include "Texts.h"

std::string DeviceName(std::uint8_t device) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[device >> 4], kDigits[device & 15]};
}

FileDevices::FileDevices(std::string folder) : folder_(std::move(folder)) {}

void FileDevices::Map(std::uint8_t device, std::string path) { mapped_[device] = std::move(path); }

std::string FileDevices::PathOf(std::uint8_t device) const {
  // A path given by Map wins over the folder; otherwise device 0xF1 becomes "F1.dev" in the
  // folder, or a relative path when the folder is empty.
  if (auto it = mapped_.find(device); it != mapped_.end()) return it->second;
  std::string name = DeviceName(device) + ".dev";
  if (folder_.empty()) return name;
  return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
}

FileDevices::State& FileDevices::Load(std::uint8_t device) {
  State& s = states_[device];
  if (!s.loaded) {
    // Set before the attempt, so a failed load is remembered and each later Read repeats the same
    // error without touching the file again.
    s.loaded = true;
    std::string reason;
    bool more = false;
    if (!ReadFilePrefix(PathOf(device), kInputLimit, s.input, more, reason)) {
      s.loadFailed = true;
      s.loadError =
          std::string(Txt::DeviceReadFailed) + DeviceName(device) + " (" + PathOf(device) + ": " + reason + ")";
      // Records a refusal because of what the file is or how big it is; other read failures, such
      // as a missing file, leave it as it was.
      inputRefused_ = inputRefused_ || reason == Txt::ReasonNotRegular;
    } else if (more) {
      s.loadFailed = true;
      s.input.clear();
      s.loadError = std::string(Txt::DeviceReadFailed) + DeviceName(device) + " (" + std::string(Txt::FileTooLarge) +
                    PathOf(device) + ", " + std::string(Txt::InputLimit) + ")";
      inputRefused_ = true;
    }
  }
  return s;
}

// Files do not wait: a device is always ready; a missing input file is reported by RD, where the
// program actually needs it, and an output file need not exist before the first WD.
bool FileDevices::Test(std::uint8_t) { return true; }

bool FileDevices::Read(std::uint8_t device, std::uint8_t& byte, std::string& error) {
  State& s = Load(device);
  if (s.loadFailed) {
    error = s.loadError;
    return false;
  }
  // Past the end the byte is 0 and the position stays put, so reading on is harmless and Used
  // reports only bytes that were really read.
  byte = s.position < s.input.size() ? static_cast<std::uint8_t>(s.input[s.position]) : 0;
  if (s.position < s.input.size()) ++s.position;
  return true;
}

bool FileDevices::Write(std::uint8_t device, std::uint8_t byte, std::string& error) {
  // Does not go through Load, so a device that is only written needs no input file.
  State& s = states_[device];
  s.written = true;
  if (s.output.size() >= kOutputLimit) {
    error = std::string(Txt::DeviceOutputLimit) + DeviceName(device) + " (" + PathOf(device) + ")";
    return false;
  }
  s.output.push_back(static_cast<char>(byte));
  return true;
}

std::vector<std::string> FileDevices::Flush() {
  std::vector<std::string> failures;
  // One failure does not stop the rest. The buffers are kept, so a second call writes the whole
  // output again.
  for (auto& [device, s] : states_) {
    if (!s.written) continue;
    std::string reason;
    if (!WriteOutputFile(PathOf(device), s.output, reason))
      failures.push_back(std::string(Txt::DeviceWriteFailed) + DeviceName(device) + " (" + PathOf(device) + ": " +
                         reason + ")");
  }
  return failures;
}

void FileDevices::Rewind() {
  // The next Read loads its file afresh from the start. Paths set by Map remain.
  states_.clear();
  inputRefused_ = false;
}

std::vector<FileDevices::Contents> FileDevices::Used() const {
  std::vector<Contents> used;
  for (const auto& [device, s] : states_)
    used.push_back({device, PathOf(device), s.input.substr(0, s.position), s.output});
  return used;
}
