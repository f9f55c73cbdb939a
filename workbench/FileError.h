#pragma once
#include <QString>
#include <stdexcept>

/// A source file that cannot be read or written. Thrown by the file commands and shown by the
/// window's command wrapper; the message is complete (what failed, the file, the reason).
class FileError : public std::runtime_error {
 public:
  enum class Kind {
    CannotRead,   ///< the file could not be opened or read at all
    Refused,      ///< the file was read but is no text this window can edit (binary, too large)
    CannotWrite,  ///< nothing written; the old file is as it was
  };
  FileError(Kind kind, const QString& message)
      : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

  Kind kind() const { return kind_; }
  const QString& message() const { return message_; }

 private:
  Kind kind_;
  QString message_;
};
