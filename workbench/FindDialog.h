#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The window's find dialog: search text, whole-word and case options, direction (downward at
/// first). It is modeless; the window searches when its button is pressed.
class TFindDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFindDialog(QWidget* parent = nullptr);

  QLineEdit* FindText;
  QCheckBox* WholeWord;
  QCheckBox* MatchCase;
  QRadioButton* Up;
  QRadioButton* Down;
  QPushButton* FindButton;
  QPushButton* CancelButton;
};
