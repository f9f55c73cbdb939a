#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Devices.h"

/// Devices as files: device XX (two upper-case hex digits) is the file "XX.dev" in a folder
/// (the program's), unless a device is mapped to a file of its own. An input file is read whole at
/// the first RD of its device, up to kInputLimit bytes; output is kept in memory, up to
/// kOutputLimit bytes, and written to the device's file by Flush, through a temporary file renamed
/// over it, so a stopped run never leaves half a file and a failed write leaves the old one as it
/// was (a device mapped to /dev/stdout, a pipe or a terminal is written through instead).
class FileDevices : public Devices {
 public:
  /// An input longer than this (or endless, as /dev/zero) is refused at its first RD.
  static constexpr std::size_t kInputLimit = 50u << 20;
  /// WD past this many bytes of one device fails, stopping the run instead of filling memory.
  static constexpr std::size_t kOutputLimit = 64u << 20;

  /// Devices in folder (empty: the current directory).
  explicit FileDevices(std::string folder);

  /// The folder of the "XX.dev" files from now on.
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  /// Device number to a file, replacing "XX.dev".
  void Map(std::uint8_t device, std::string path);
  /// The file that stands for a device.
  std::string PathOf(std::uint8_t device) const;

  bool Test(std::uint8_t device) override;
  bool Read(std::uint8_t device, std::uint8_t& byte, std::string& error) override;
  bool Write(std::uint8_t device, std::uint8_t byte, std::string& error) override;

  /// Writes every device that was written to since the last Rewind to its file. Returns the
  /// messages of the files that could not be written (code page 949 with the path), none when
  /// all were.
  std::vector<std::string> Flush();
  /// Forgets what was read and written, so a new run reads its inputs from the start again.
  void Rewind();
  /// Whether an input was refused for its size or for being no file (since the last Rewind).
  bool InputRefused() const { return inputRefused_; }

  /// What a device's program has read so far and written so far, for showing.
  struct Contents {
    std::uint8_t device;
    std::string path, read, written;
  };
  /// The devices the program has used, by number.
  std::vector<Contents> Used() const;

 private:
  struct State {
    bool loaded = false, loadFailed = false, written = false;
    std::string input, output, loadError;
    std::size_t position = 0;
  };
  State& Load(std::uint8_t device);

  std::string folder_;
  std::map<std::uint8_t, std::string> mapped_;
  std::map<std::uint8_t, State> states_;
  bool inputRefused_ = false;
};

/// The device number written as two upper-case hex digits ("F1", "05").
std::string DeviceName(std::uint8_t device);
