#pragma once
#include "WorkbenchPlatform.h"

/// The workbench's platform on a real desktop: Qt message boxes and file dialogs.
class QtPlatform : public WorkbenchPlatform {
 public:
  void ShowText(const QString& text, const QString& title) override;
  Answer AskYesNoCancel(const QString& text, const QString& title) override;
  bool AskOverwrite(const QString& text, const QString& title) override;
  std::optional<QString> ChooseOpenFileName() override;
  std::optional<QString> ChooseSaveFileName(const SaveDialogSetup& setup) override;
};
