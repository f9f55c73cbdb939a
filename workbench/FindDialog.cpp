/*
 * Builds the find dialog's controls and lays them out in a grid. Only closing is wired here; the
 * owner reads the public fields and connects FindButton itself.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Cp949.h"
#include "WindowTexts.h"

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(FromCp949(Txt::FindCaption));
  setModal(false);

  auto* label = new QLabel(FromCp949(Txt::FindWhat), this);
  FindText = new QLineEdit(this);
  // A shortcut letter in the label's text moves the focus to the search field.
  label->setBuddy(FindText);
  WholeWord = new QCheckBox(FromCp949(Txt::FindWholeWord), this);
  MatchCase = new QCheckBox(FromCp949(Txt::FindMatchCase), this);

  auto* direction = new QGroupBox(FromCp949(Txt::FindDirection), this);
  // Sharing the group box as parent makes the two directions exclude each other.
  Up = new QRadioButton(FromCp949(Txt::FindUp), direction);
  Down = new QRadioButton(FromCp949(Txt::FindDown), direction);
  Down->setChecked(true);
  auto* directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(Up);
  directionLayout->addWidget(Down);

  FindButton = new QPushButton(FromCp949(Txt::FindNext), this);
  // Enter in the search field presses this button.
  FindButton->setDefault(true);
  CancelButton = new QPushButton(FromCp949(Txt::FindCancel), this);
  // Reject hides the dialog without destroying it, so the text and options are there when it is
  // shown again.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(FindText, 0, 1, 1, 2);
  grid->addWidget(WholeWord, 1, 0, 1, 2);
  grid->addWidget(MatchCase, 2, 0, 1, 2);
  // Spans rows 1 and 2, beside the two check boxes in columns 0 and 1.
  grid->addWidget(direction, 1, 2, 2, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(FindButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 3, 3, 1);
}
