#pragma once
#include <QString>
#include <optional>
#include <string_view>

#include "Platform.h"

class QWidget;

/// What the window needs of its platform beyond the core's message box: the question box and the
/// two file dialogs. The real one shows Qt dialogs; tests answer from a script and record what was
/// asked, so every dialog path can be driven without a person at the keyboard.
class WorkbenchPlatform : public Platform {
 public:
  enum class Answer { Yes, No, Cancel };

  /// What the save dialog is set to when it opens.
  struct SaveDialogSetup {
    QString title;
    QString filter;         ///< "description|pattern|description|pattern..."
    QString defaultSuffix;  ///< added to a name typed without one
    QString folder;         ///< where it starts
    QString fileName;       ///< the name it shows
  };

  /// The core's message box (code page 949 texts).
  void ShowMessage(std::string_view text, std::string_view title) final;
  /// A modal box with one OK button, for texts built in the window (file names may be Unicode).
  virtual void ShowText(const QString& text, const QString& title) = 0;
  /// The question box: Yes, No and Cancel with the warning icon.
  virtual Answer AskYesNoCancel(const QString& text, const QString& title) = 0;
  /// Asks whether to overwrite a file someone else changed: true to overwrite, false to cancel.
  /// Answered by the question box unless a platform has a box with those two buttons.
  virtual bool AskOverwrite(const QString& text, const QString& title) {
    return AskYesNoCancel(text, title) == Answer::Yes;
  }
  /// The plain open dialog; nothing when cancelled. It accepts a name that does not exist.
  virtual std::optional<QString> ChooseOpenFileName() = 0;
  /// The save dialog; nothing when cancelled.
  virtual std::optional<QString> ChooseSaveFileName(const SaveDialogSetup& setup) = 0;
  /// The window that the boxes belong to.
  void SetOwner(QWidget* owner) { owner_ = owner; }

 protected:
  QWidget* owner_ = nullptr;
};
