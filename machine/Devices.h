#pragma once
#include <cstdint>
#include <string>

/// The machine's input and output devices, by device number (the byte TD, RD and WD name).
/// Messages are code page 949 bytes.
class Devices {
 public:
  virtual ~Devices() = default;
  /// TD: true when the device is ready for RD or WD.
  virtual bool Test(std::uint8_t device) = 0;
  /// RD: the device's next byte. At the end of its input a device gives 0, the byte that ends a
  /// record in the textbook's programs, so a reading loop ends instead of spinning. False with a
  /// message when the device cannot be read at all.
  virtual bool Read(std::uint8_t device, std::uint8_t& byte, std::string& error) = 0;
  /// WD: appends a byte to the device's output. False with a message when it cannot be written.
  virtual bool Write(std::uint8_t device, std::uint8_t byte, std::string& error) = 0;
};
