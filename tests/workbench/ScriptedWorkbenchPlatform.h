#pragma once
#include <QString>
#include <QWidget>
#include <deque>
#include <optional>
#include <vector>

#include "WorkbenchPlatform.h"

/// The window's platform for tests: every box and dialog is recorded, questions and file dialogs
/// are answered from the script the test sets up. A dialog with no scripted answer is counted in
/// unscripted (and cancelled), so a test can tell that nothing unexpected was asked.
class ScriptedWorkbenchPlatform : public WorkbenchPlatform {
 public:
  struct Shown {
    QString kind;  ///< "message", "question", "open" or "save"
    QString text;
    QString title;
    bool ownerVisible;  ///< whether the window was on the screen when it was shown
  };

  std::vector<Shown> shown;
  std::deque<Answer> answers;
  /// Names the file dialogs give, in order; a null QString stands for Cancel.
  std::deque<QString> openNames;
  std::deque<QString> saveNames;
  std::vector<SaveDialogSetup> saveSetups;
  int unscripted = 0;

  void ShowText(const QString& text, const QString& title) override { Record("message", text, title); }

  Answer AskYesNoCancel(const QString& text, const QString& title) override {
    Record("question", text, title);
    if (answers.empty()) return ++unscripted, Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  std::optional<QString> ChooseOpenFileName() override {
    Record("open", {}, {});
    return Next(openNames);
  }

  std::optional<QString> ChooseSaveFileName(const SaveDialogSetup& setup) override {
    Record("save", setup.fileName, setup.title);
    saveSetups.push_back(setup);
    return Next(saveNames);
  }

  /// The texts of the boxes of one kind, in order.
  QStringList Texts(const QString& kind) const {
    QStringList out;
    for (const Shown& s : shown)
      if (s.kind == kind) out << s.text;
    return out;
  }

 private:
  void Record(const char* kind, const QString& text, const QString& title) {
    shown.push_back({QString::fromLatin1(kind), text, title, owner_ && owner_->isVisible()});
  }
  std::optional<QString> Next(std::deque<QString>& names) {
    if (names.empty()) return ++unscripted, std::nullopt;
    const QString name = names.front();
    names.pop_front();
    if (name.isNull()) return std::nullopt;
    return name;
  }
};
