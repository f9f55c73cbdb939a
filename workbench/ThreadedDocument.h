#pragma once
#include <QString>
#include <future>

class QPlainTextEdit;
class QTextDocument;

/// A box's document filled on a thread of its own while the user-interface thread fills the other
/// boxes. Filling a text document costs about two microseconds a line whatever is done to it, and
/// a pass writes two editable boxes of a line per statement (the intermediate text and its location
/// column); built side by side on the two processors they take the time of one. The document is a
/// plain one of its own (a text document may be built on any thread, one thread at a time) and
/// moves to the user-interface thread when it is done; nothing of the box is touched until Install.
class ThreadedDocument {
 public:
  /// Starts filling a new document with text.
  explicit ThreadedDocument(QString text);
  /// Waits for the thread; a document never installed is deleted.
  ~ThreadedDocument();
  ThreadedDocument(const ThreadedDocument&) = delete;
  ThreadedDocument& operator=(const ThreadedDocument&) = delete;

  /// Waits for the document and makes it the box's own, as if the box had been given the text:
  /// the box's font, text options (tab stops, alignment), margin and undo setting carry over, the
  /// undo history is empty, the document is unmodified and belongs to the box; the box's previous
  /// document is deleted. Call once, on the user-interface thread.
  void Install(QPlainTextEdit* box);

 private:
  std::future<QTextDocument*> document_;
};
