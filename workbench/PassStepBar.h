#pragma once
#include <QToolBar>
#include <utility>
#include <vector>

class QAction;
class QLabel;

/// The bar of the passes taken statement by statement: a button for each step command (named as
/// its menu item, for a screen reader) and two lines of state: where the pass stands (statement,
/// source line, LOCCTR, block, PC and BASE, object code) and the text record being gathered.
class PassStepBar : public QToolBar {
  Q_OBJECT
 public:
  /// One button per action, each under its object name.
  PassStepBar(const std::vector<std::pair<QAction*, const char*>>& buttons, QWidget* parent = nullptr);

  void ShowState(const QString& state, const QString& textRecord);
  /// The macro step's state: its second line counts the lines added to the expanded source, and
  /// is named so for a screen reader.
  void ShowMacroState(const QString& state, const QString& added);
  QString State() const;
  QString TextRecord() const;

 private:
  QLabel* state_;
  QLabel* text_;
};
