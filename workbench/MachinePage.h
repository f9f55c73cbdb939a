#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "FileDevices.h"
#include "Machine.h"
#include "Workspace.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

/// The machine's page: the program the last pass 2 left in the object window, loaded and run.
/// Run goes on in slices on the event loop, so the window answers and Stop works during any run;
/// a run ends at its step limit at the latest. Breakpoints are set on listing lines (double
/// click); the current instruction is highlighted in the listing, and its source line is offered
/// to the editor through SourceLineShown.
class MachinePage : public QWidget {
  Q_OBJECT
 public:
  /// devicesFolder names the folder whose XX.dev files are the devices (the source's folder).
  MachinePage(Workspace& ws, std::function<QString()> devicesFolder, QWidget* parent = nullptr);
  ~MachinePage() override;

  /// Loads the object program again, registers to their start, devices rewound. A program whose
  /// assembly counted errors is not loaded: the status says so and quotes the first error line.
  /// Breakpoints stay on their source lines where the new listing still has them.
  void Reset();
  /// A pass or another document has just refilled the object window: the page shows and loads that program at once
  /// (a run under way ends), without moving the editor. A pass that ended early on an exception
  /// left no whole program: `interruption` is its message (code page 949), and the page loads
  /// nothing until the next pass, saying so with that message.
  void ObjectProgramChanged(std::string_view interruption = {});
  /// Another document: the breakpoints of the last one go.
  void ForgetBreakpoints();
  /// Runs until the end, an error, a breakpoint, the step limit or Stop.
  void Run();
  /// Executes one instruction.
  void Step();
  /// Ends a run at the end of its current slice.
  void Stop();
  bool Running() const { return running_; }

  Machine& machine() { return machine_; }
  /// The listing line of an address, -1 when none holds code there.
  int ListingLineOf(std::uint32_t address) const;
  /// The address of a listing line, -1 when the line holds no code.
  long AddressOfListingLine(int line) const;
  void ToggleBreakpoint(int listingLine);

  QPushButton *RunButton, *StepButton, *StopButton, *ResetButton;
  QLineEdit *StepLimitEdit, *AddressEdit;
  QListWidget* ListingView;
  QTableWidget* RegisterView;
  QPlainTextEdit *MemoryView, *DeviceView;
  QLabel* StatusLabel;

 signals:
  /// The editor line (from 0) of the current instruction's source statement.
  void SourceLineShown(int line);
  /// A run, a step or a reset has ended and the page shows the machine's state.
  void Stopped();

 private:
  bool EnsureLoaded();
  /// Reset, showing the editor the current statement only when followEditor.
  void Load(bool followEditor);
  /// The first error line of the message log, empty when there is none.
  std::string FirstErrorLine() const;
  void RunSlice();
  void Finish(const StopReason& stop);
  void ShowState(bool followEditor = true);
  void ShowListing();
  void ShowMemory();
  void ShowDevices();
  void SetRunning(bool running);

  Workspace& ws_;
  std::function<QString()> devicesFolder_;
  FileDevices devices_{""};
  Machine machine_{devices_};
  std::string loadedObject_;  // the object program that is in memory
  std::string interruption_;  // why the last pass left no whole program; empty when it did
  bool loaded_ = false, running_ = false, stopRequested_ = false;
  std::uint64_t runLimit_ = 0, runStart_ = 0, slice_ = 1 << 20;
  QElapsedTimer runClock_;
  std::unordered_map<std::uint32_t, int> lineOfAddress_;
  std::vector<long> addressOfLine_;
  std::vector<int> editorLineOf_;
  std::vector<bool> breakpoint_;
  /// The editor lines (from 0) of the breakpoints, kept across loads of a new listing.
  std::set<int> breakpointSourceLines_;
  /// The program ran to its end: the next Run or Step starts it again.
  bool ended_ = false;
  int currentLine_ = -1;
};
