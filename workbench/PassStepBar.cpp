/*
 * Builds a fixed tool bar from the caller's actions, followed by two stacked text lines that the
 * Show methods overwrite. Both kinds of step share the same two labels, so each Show method also
 * sets the second line's accessible name to fit what it now holds.
 */
#include "PassStepBar.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Cp949.h"
#include "FontTable.h"
#include "WindowTexts.h"

namespace {

QLabel* StateLine(const char* name, std::string_view spoken, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setAccessibleName(FromCp949(spoken));
  label->setFont(QFont(FontNames::Fixedsys(), 9));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long text record must not widen the window: the line takes the bar's free width and is cut
  // at its end.
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // A minimum of 1 replaces the label's own minimum, which grows with its text; 0 would count as
  // unset.
  label->setMinimumWidth(1);
  return label;
}

}  // namespace

PassStepBar::PassStepBar(const std::vector<std::pair<QAction*, const char*>>& buttons, QWidget* parent)
    : QToolBar(parent) {
  setObjectName(QStringLiteral("StepBar"));
  setAccessibleName(FromCp949(Txt::NameStepBar));
  setMovable(false);
  setFloatable(false);
  // Hides the bar's entry in the main window's context menu, through which a user could switch the
  // bar off.
  toggleViewAction()->setVisible(false);
  for (const auto& [action, name] : buttons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    // The button follows its action from here on: text, icon, enabled state and clicks.
    button->setDefaultAction(action);
    // A copy, because remove edits the string in place: "&Step" is spoken as "Step" while the
    // action keeps its mnemonic.
    QString spoken = action->text();
    button->setAccessibleName(spoken.remove(QLatin1Char('&')));
    addWidget(button);
  }
  addSeparator();
  auto* lines = new QWidget(this);
  auto* layout = new QVBoxLayout(lines);
  layout->setContentsMargins(4, 0, 0, 0);
  layout->setSpacing(0);
  state_ = StateLine("StepState", Txt::NameStepState, lines);
  text_ = StateLine("StepText", Txt::NameStepText, lines);
  layout->addWidget(state_);
  layout->addWidget(text_);
  lines->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The container needs the same small minimum as its labels.
  lines->setMinimumWidth(1);
  addWidget(lines);
  ShowState(FromCp949(Txt::StepIdle), QString());
}

void PassStepBar::ShowState(const QString& state, const QString& textRecord) {
  state_->setText(state);
  text_->setText(textRecord);
  // Restores the name that ShowMacroState may have replaced.
  text_->setAccessibleName(FromCp949(Txt::NameStepText));
}

void PassStepBar::ShowMacroState(const QString& state, const QString& added) {
  state_->setText(state);
  text_->setText(added);
  text_->setAccessibleName(FromCp949(Txt::NameStepExpanded));
}

QString PassStepBar::State() const { return state_->text(); }

// Gives the second line as it stands, so after ShowMacroState it is the added-lines text.
QString PassStepBar::TextRecord() const { return text_->text(); }
