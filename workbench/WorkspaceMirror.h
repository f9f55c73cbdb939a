#pragma once
#include <QString>
#include <string>
#include <vector>

class LineView;
class QPlainTextEdit;
class RowsModel;
class TextBuffer;
class TextTableModel;

/// The one place where the window and the workspace meet. The workspace's buffers and tables are
/// the data; the text boxes and grids show them. Boxes the user may edit are read back before a
/// command reads the buffers, and every box whose buffer changed is refilled after the command.
///
/// Each box remembers the text it last exchanged with its buffer, so a command that leaves a
/// buffer alone leaves its box alone too: the editor keeps its cursor, its undo history and its
/// modified flag across a pass.
class WorkspaceMirror {
 public:
  /// readBack: the user may edit the box, so its text goes back into the buffer before a command.
  void AddBox(TextBuffer& buffer, QPlainTextEdit* box, bool readBack);
  /// A read-only view of a buffer: filled from it, never read back.
  void AddView(TextBuffer& buffer, LineView* view);
  void AddGrid(TextTableModel* model);
  /// A grid whose rows are computed from the workspace: collected again after every command.
  void AddRows(RowsModel* model);

  /// Edited boxes into their buffers (only those the user changed since the last exchange).
  void ReadBack();
  /// Buffers into the boxes whose text they no longer match; grids refreshed.
  void Show();
  /// Boxes of at least this many lines may be filled on a thread of their own (Show).
  static constexpr std::size_t kThreadedLines = 5000;

  /// Puts a text into a box and its buffer at once; the buffer gets its code page 949 form.
  /// The box keeps the text as it is, including characters the code page cannot hold.
  void SetBoxText(QPlainTextEdit* box, const QString& text);

 private:
  struct Entry {
    TextBuffer* buffer;
    QPlainTextEdit* box;  // or else the view
    LineView* view;
    bool readBack;
    bool edited = false;  // changed by the user since the last exchange
    std::string shown;    // the buffer text (lines joined by LF) at the last exchange
  };
  Entry* Find(QPlainTextEdit* box);
  void Fill(Entry& entry, const QString& text);

  std::vector<Entry> boxes_;
  std::vector<TextTableModel*> grids_;
  std::vector<RowsModel*> rows_;
};
