#pragma once
#include <string_view>

#include "Language.h"

class QAction;
class QToolButton;
class TMainForm;

/// Where a window action shows in the menu bar.
enum class MenuPlace { None, File, Edit, Find, Tools, Assemble, Machine, Help };

/// One action of the main window: its menu item and its tool button, either of which may be
/// absent. The window builds its menus, its tool bar, the shortcuts it claims from the boxes and
/// the connections to the handlers from a table of these rows, so a new action is one row.
struct WindowAction {
  using Handler = void (TMainForm::*)();

  /// The menu item: where the window keeps it, its name and caption (code page 949), its
  /// shortcut (a combined Qt key, 0 for none), its menu and whether a separator comes before it.
  /// A null item means the row is a tool button only.
  QAction* TMainForm::*item;
  const char* itemName;
  Txt::Text caption;
  int shortcut;
  MenuPlace menu;
  bool separatorBefore;
  /// What the item does; null: the item is present and enabled and does nothing.
  Handler itemHandler;

  /// The tool button: where the window keeps it, its name and face (code page 949), what a
  /// screen reader calls it when it has no face, a standard icon (QStyle::StandardPixmap, -1 for
  /// none), its width, the gap before it in pixels and what it does (null: nothing). A null button means the row has no
  /// place on the tool bar. The buttons stand on the tool bar by their slot, left to right, since the menus keep
  /// another order than the tool bar; buttons of one slot stand in the table's order.
  QToolButton* TMainForm::*button;
  int toolSlot;
  const char* buttonName;
  Txt::Text face;
  Txt::Text spoken;
  int icon;
  int buttonWidth;
  int gapBefore;
  Handler buttonHandler;
};
