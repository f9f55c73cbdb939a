#include "MachinePage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "Cp949.h"
#include "Disassembler.h"
#include "FontTable.h"
#include "LinkingLoader.h"
#include "TabCells.h"
#include "WindowTexts.h"

namespace {

QString T(std::string_view cp949) { return FromCp949(cp949); }
QString Hex(std::uint64_t v, int width) { return QString::number(v, 16).toUpper().rightJustified(width, u'0'); }

constexpr std::uint64_t kDefaultStepLimit = 100'000'000;
// A slice of a run takes about this long; between slices the window handles its events.
constexpr qint64 kSliceMillis = 40;

}  // namespace

MachinePage::MachinePage(Workspace& ws, std::function<QString()> devicesFolder, QWidget* parent)
    : QWidget(parent), ws_(ws), devicesFolder_(std::move(devicesFolder)) {
  setObjectName(QStringLiteral("MachinePage"));
  const QFont code(FontNames::Fixedsys(), 10);
  auto button = [this](QPushButton*& b, const char* name, std::string_view text) {
    b = new QPushButton(T(text), this);
    b->setObjectName(QLatin1String(name));
  };
  button(RunButton, "RunButton", Txt::MachineRun);
  button(StepButton, "StepButton", Txt::MachineStep);
  button(StopButton, "StopButton", Txt::MachineStop);
  button(ResetButton, "ResetButton", Txt::MachineReset);
  StopButton->setEnabled(false);
  StepLimitEdit = new QLineEdit(QString::number(kDefaultStepLimit), this);
  StepLimitEdit->setObjectName(QStringLiteral("StepLimitEdit"));
  StepLimitEdit->setAccessibleName(T(Txt::NameStepLimit));
  StepLimitEdit->setValidator(new QIntValidator(1, 2'000'000'000, StepLimitEdit));
  // Room for the largest limit's ten digits, whatever the room the buttons leave.
  StepLimitEdit->setMinimumWidth(StepLimitEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
  StepLimitEdit->setMaximumWidth(StepLimitEdit->minimumWidth() + 20);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setAccessibleName(T(Txt::NameMachineStatus));
  StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A long status wraps inside the page instead of widening it at the cost of the window's left panel.
  StatusLabel->setWordWrap(true);
  StatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* controls = new QHBoxLayout;
  for (QPushButton* b : {RunButton, StepButton, StopButton, ResetButton}) controls->addWidget(b);
  controls->addStretch(1);
  // The step limit and the status on a line of their own under the buttons, so that neither the
  // limit's digits nor a long reason squeeze the buttons or widen the page.
  auto* state = new QHBoxLayout;
  state->addWidget(new QLabel(T(Txt::MachineStepLimit), this));
  state->addWidget(StepLimitEdit);
  state->addSpacing(12);
  state->addWidget(StatusLabel, 1);

  ListingView = new QListWidget(this);
  ListingView->setObjectName(QStringLiteral("ListingView"));
  ListingView->setAccessibleName(T(Txt::NameMachineListing));
  ListingView->setFont(code);
  ListingView->setUniformItemSizes(true);

  RegisterView = new QTableWidget(9, 2, this);
  RegisterView->setObjectName(QStringLiteral("RegisterView"));
  RegisterView->setAccessibleName(T(Txt::NameRegisters));
  RegisterView->setFont(code);
  RegisterView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RegisterView->setVerticalHeaderLabels({"A", "X", "L", "B", "S", "T", "F", "PC", "SW"});
  RegisterView->setHorizontalHeaderLabels({"HEX", "DEC"});
  RegisterView->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 2; ++c) RegisterView->setItem(r, c, new QTableWidgetItem);
  // Rows as high as a line of the font and no column titles (the cells say what they hold).
  const int rowHeight = QFontMetrics(code).lineSpacing() + 3;
  RegisterView->horizontalHeader()->hide();
  RegisterView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  RegisterView->verticalHeader()->setMinimumSectionSize(rowHeight);
  RegisterView->verticalHeader()->setDefaultSectionSize(rowHeight);
  RegisterView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RegisterView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RegisterView->setFixedHeight(9 * rowHeight + 2 * RegisterView->frameWidth() + 2);

  AddressEdit = new QLineEdit(this);
  AddressEdit->setObjectName(QStringLiteral("AddressEdit"));
  AddressEdit->setAccessibleName(T(Txt::NameMemoryAddress));
  // Digits typed anywhere are taken (an input mask dropped them unless Home came first).
  AddressEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,5}")), AddressEdit));
  AddressEdit->setMaximumWidth(80);
  MemoryView = new QPlainTextEdit(this);
  MemoryView->setObjectName(QStringLiteral("MemoryView"));
  MemoryView->setAccessibleName(T(Txt::NameMemory));
  MemoryView->setReadOnly(true);
  MemoryView->setFont(code);
  MemoryView->setLineWrapMode(QPlainTextEdit::NoWrap);
  DeviceView = new QPlainTextEdit(this);
  DeviceView->setObjectName(QStringLiteral("DeviceView"));
  DeviceView->setAccessibleName(T(Txt::NameDevices));
  DeviceView->setReadOnly(true);
  DeviceView->setFont(code);

  // The listing over the memory on the left, the registers over the devices on the right: at the
  // window's start size the current line, PC, SW and the watched memory are all in view.
  auto* memory = new QWidget(this);
  auto* memoryLayout = new QGridLayout(memory);
  memoryLayout->setContentsMargins(0, 0, 0, 0);
  memoryLayout->setVerticalSpacing(1);
  memoryLayout->addWidget(new QLabel(T(Txt::MachineMemoryAt), memory), 0, 0);
  memoryLayout->addWidget(AddressEdit, 0, 1, Qt::AlignLeft);
  memoryLayout->setColumnStretch(1, 1);
  memoryLayout->addWidget(MemoryView, 1, 0, 1, 2);
  auto* left = new QSplitter(Qt::Vertical, this);
  left->setObjectName(QStringLiteral("MachineLeftSplitter"));
  left->setChildrenCollapsible(false);
  left->addWidget(ListingView);
  left->addWidget(memory);
  left->setStretchFactor(0, 3);
  left->setStretchFactor(1, 2);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(RegisterView);
  // The devices take what the registers leave, down to nothing, rather than cut the grid short.
  DeviceView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  rightLayout->addWidget(DeviceView, 1);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("MachineSplitter"));
  split->setChildrenCollapsible(false);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(controls);
  layout->addLayout(state);
  layout->addWidget(split, 1);

  connect(RunButton, &QPushButton::clicked, this, &MachinePage::Run);
  connect(StepButton, &QPushButton::clicked, this, &MachinePage::Step);
  connect(StopButton, &QPushButton::clicked, this, &MachinePage::Stop);
  connect(ResetButton, &QPushButton::clicked, this, &MachinePage::Reset);
  connect(ListingView, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { ToggleBreakpoint(ListingView->row(item)); });
  connect(AddressEdit, &QLineEdit::textChanged, this, [this] { ShowMemory(); });
}

MachinePage::~MachinePage() = default;

int MachinePage::ListingLineOf(std::uint32_t address) const {
  auto it = lineOfAddress_.find(address);
  return it == lineOfAddress_.end() ? -1 : it->second;
}

long MachinePage::AddressOfListingLine(int line) const {
  return line >= 0 && line < static_cast<int>(addressOfLine_.size()) ? addressOfLine_[line] : -1;
}

void MachinePage::ToggleBreakpoint(int line) {
  const long address = AddressOfListingLine(line);
  if (address < 0) return;
  breakpoint_[line] = !breakpoint_[line];
  machine_.SetBreakpoint(static_cast<std::uint32_t>(address), breakpoint_[line]);
  QListWidgetItem* item = ListingView->item(line);
  item->setText((breakpoint_[line] ? QStringLiteral("\u25CF ") : QStringLiteral("  ")) + item->text().mid(2));
  const int source = editorLineOf_[line];
  if (source < 0) return;
  if (breakpoint_[line])
    breakpointSourceLines_.insert(source);
  else
    breakpointSourceLines_.erase(source);
}

void MachinePage::ForgetBreakpoints() {
  breakpointSourceLines_.clear();
  for (std::size_t line = 0; line < breakpoint_.size(); ++line)
    if (breakpoint_[line]) ToggleBreakpoint(static_cast<int>(line));
}

// The object program in memory is the one in the object window; a new pass 2 loads again.
bool MachinePage::EnsureLoaded() {
  if (loaded_ && loadedObject_ == ws_.ObjectWindow.Text("\n")) return true;
  Reset();
  return loaded_;
}

std::string MachinePage::FirstErrorLine() const {
  const std::vector<RecordedError>& errors = ws_.Records.errors;
  if (errors.empty() || errors.front().logLine < 0) return {};
  return std::string(ws_.MessageWindow.FullLine(static_cast<std::size_t>(errors.front().logLine)));
}

void MachinePage::Reset() { Load(true); }

void MachinePage::ObjectProgramChanged(std::string_view interruption) {
  interruption_ = interruption;
  if (running_) {
    SetRunning(false);  // the slice already queued sees this and ends there
    devices_.Flush();
  }
  Load(false);
}

void MachinePage::Load(bool followEditor) {
  if (running_) return;
  const std::string object = ws_.ObjectWindow.Text("\n");
  loadedObject_ = object;
  loaded_ = false;
  ended_ = false;
  machine_.ClearMemory();
  machine_.ClearBreakpoints();
  devices_.SetFolder(devicesFolder_().toStdString());
  devices_.Rewind();
  ShowListing();
  // The breakpoints go back on the lines of the new listing that come from the same source lines;
  // while there is no listing (after pass 1) they wait for the next one.
  if (!editorLineOf_.empty()) {
    const std::set<int> kept = std::exchange(breakpointSourceLines_, {});
    for (std::size_t line = 0; line < editorLineOf_.size(); ++line)
      if (kept.count(editorLineOf_[line]) && AddressOfListingLine(static_cast<int>(line)) >= 0 && !breakpoint_[line])
        ToggleBreakpoint(static_cast<int>(line));
  }
  if (object.empty() && interruption_.empty()) {
    StatusLabel->setText(T(Txt::MachineNoProgram));
    emit Stopped();
    return;
  }
  // Pass 2 goes on past an error and leaves the program without the statements it dropped: run,
  // it would end normally doing something else than the source says.
  if (ws_.ErrorCount > 0 || !interruption_.empty()) {
    StatusLabel->setText(T(Txt::MachineProgramHasErrors) + T(interruption_.empty() ? FirstErrorLine() : interruption_));
    machine_.Reset(0);
    ShowState(followEditor);
    emit Stopped();
    return;
  }
  LoadedProgram program;
  std::vector<LoadError> errors;
  if (!LoadObjectFiles({{"", object}}, std::nullopt, {machine_.Memory(), Machine::kMemorySize}, program, errors)) {
    QStringList lines;
    for (const LoadError& e : errors) lines << T(FormatLoadError(e));
    StatusLabel->setText(lines.join(QStringLiteral("\n")));
    machine_.Reset(0);
    ShowState(followEditor);
    emit Stopped();
    return;
  }
  loaded_ = true;
  machine_.Reset(program.entry);
  StatusLabel->setText(T(Txt::MachineLoaded) + Hex(program.entry, 6));
  ShowState(followEditor);
  emit Stopped();
}

void MachinePage::Step() {
  if (running_) return;
  if (ended_) Reset();
  if (!EnsureLoaded()) return;
  const StopReason stop = machine_.Run(1);
  ended_ = stop.kind == StopKind::Ended;
  if (stop.kind == StopKind::StepLimit) {
    StatusLabel->setText(T(Txt::ExecutedCount) + QString::number(machine_.Executed()));
  } else {
    StatusLabel->setText(T(stop.message));
  }
  devices_.Flush();
  ShowState();
  emit Stopped();
}

void MachinePage::Run() {
  if (running_) return;
  if (ended_) Reset();
  if (!EnsureLoaded()) return;
  runLimit_ = StepLimitEdit->text().toULongLong();
  if (runLimit_ == 0) runLimit_ = kDefaultStepLimit;
  runStart_ = machine_.Executed();
  stopRequested_ = false;
  SetRunning(true);
  runClock_.start();
  QTimer::singleShot(0, this, &MachinePage::RunSlice);
}

void MachinePage::Stop() { stopRequested_ = true; }

void MachinePage::RunSlice() {
  if (!running_) return;  // a new program was loaded meanwhile
  if (stopRequested_) {
    Finish({StopKind::StepLimit, std::string(Txt::RunStopped)});
    return;
  }
  const std::uint64_t done = machine_.Executed() - runStart_;
  const std::uint64_t steps = std::min(slice_, runLimit_ - done);
  QElapsedTimer clock;
  clock.start();
  const StopReason stop = machine_.Run(steps);
  // Aim the next slice at kSliceMillis, from this one's speed.
  const qint64 took = std::max<qint64>(clock.elapsed(), 1);
  if (stop.kind == StopKind::StepLimit && steps == slice_)
    slice_ = std::clamp<std::uint64_t>(slice_ * kSliceMillis / static_cast<std::uint64_t>(took), 1 << 14, 1ull << 30);
  if (stop.kind != StopKind::StepLimit) {
    Finish(stop);
  } else if (machine_.Executed() - runStart_ >= runLimit_) {
    Finish({StopKind::StepLimit, std::string(Txt::StepLimitReached) + std::to_string(runLimit_)});
  } else {
    StatusLabel->setText(T(Txt::MachineRunning) + QString::number(machine_.Executed()));
    QTimer::singleShot(0, this, &MachinePage::RunSlice);
  }
}

void MachinePage::Finish(const StopReason& stop) {
  SetRunning(false);
  ended_ = stop.kind == StopKind::Ended;
  const double seconds = std::max<double>(runClock_.nsecsElapsed() * 1e-9, 1e-9);
  const std::uint64_t count = machine_.Executed() - runStart_;
  QString text = T(stop.message) + QStringLiteral("  (") + T(Txt::ExecutedCount) + QString::number(count) +
                 QStringLiteral(", %1 /s)").arg(static_cast<double>(count) / seconds, 0, 'f', 0);
  for (const std::string& failure : devices_.Flush()) text += QStringLiteral("\n") + T(failure);
  StatusLabel->setText(text);
  ShowState();
  emit Stopped();
}

void MachinePage::SetRunning(bool running) {
  running_ = running;
  RunButton->setEnabled(!running);
  StepButton->setEnabled(!running);
  ResetButton->setEnabled(!running);
  StopButton->setEnabled(running);
}

// Which listing line holds code at which address, and which source line it comes from, is what
// the passes recorded of each statement: the listing's columns are for the eye (a long operand
// moves the code column), never read back.
void MachinePage::ShowListing() {
  ListingView->clear();
  lineOfAddress_.clear();
  const std::size_t lines = ws_.ListWindow.Count();
  addressOfLine_.assign(lines, -1);
  editorLineOf_.assign(lines, -1);
  currentLine_ = -1;
  for (const StatementRecord& r : ws_.Records.statements) {
    if (r.listingLine < 0 || static_cast<std::size_t>(r.listingLine) >= lines) continue;
    if (r.kind != StatementKind::Literal) editorLineOf_[r.listingLine] = r.line - 1;
    if (!r.HasObjectCode() || r.address < 0) continue;
    const auto address = static_cast<std::uint32_t>(r.address);
    addressOfLine_[r.listingLine] = static_cast<long>(address);
    lineOfAddress_.try_emplace(address, r.listingLine);
  }
  QStringList items;
  items.reserve(static_cast<qsizetype>(lines));
  for (std::size_t i = 0; i < lines; ++i) items << QStringLiteral("  ") + ExpandTabs(T(ws_.ListWindow.FullLine(i)));
  ListingView->addItems(items);
  breakpoint_.assign(lines, false);
}

void MachinePage::ShowState(bool followEditor) {
  const Registers& r = machine_.Regs();
  const std::uint32_t regs[] = {r.A, r.X, r.L, r.B, r.S, r.T};
  for (int i = 0; i < 6; ++i) {
    RegisterView->item(i, 0)->setText(Hex(regs[i], 6));
    RegisterView->item(i, 1)->setText(QString::fromStdString(SignedDecimal(regs[i])));
  }
  RegisterView->item(6, 0)->setText(Hex(r.F, 12));
  RegisterView->item(6, 1)->setText(QString::fromStdString(FloatText(r.F)));
  RegisterView->item(7, 0)->setText(Hex(r.PC, 6));
  RegisterView->item(7, 1)->setText(QString::fromStdString(Disassemble(machine_, r.PC).text));
  RegisterView->item(8, 0)->setText(Hex(r.SW, 6));
  RegisterView->item(8, 1)->setText(QStringLiteral("CC ") + QChar::fromLatin1(machine_.ConditionCode()));

  currentLine_ = ListingLineOf(r.PC);
  if (currentLine_ >= 0) {
    ListingView->setCurrentRow(currentLine_);
    ListingView->scrollToItem(ListingView->item(currentLine_), QAbstractItemView::PositionAtCenter);
    if (followEditor && editorLineOf_[currentLine_] >= 0) emit SourceLineShown(editorLineOf_[currentLine_]);
  } else {
    ListingView->clearSelection();
  }
  ShowMemory();
  ShowDevices();
}

// Rows of 8 bytes, so that a row fits the narrow panel; the watched address comes first, as it is
// what the user asked to see, then the memory around PC. The view keeps its scroll position.
void MachinePage::ShowMemory() {
  auto dump = [this](std::uint32_t around) {
    QString text;
    const std::uint32_t first = (std::min(around, Machine::kMemorySize - 1) & ~0x7u);
    const std::uint32_t start = first >= 0x8 ? first - 0x8 : 0;
    for (std::uint32_t row = start; row < start + 0x20 && row < Machine::kMemorySize; row += 8) {
      QString hex, chars;
      for (std::uint32_t a = row; a < row + 8; ++a) {
        const std::uint8_t b = machine_.Memory()[a];
        hex += (a == around ? QStringLiteral("[") : QStringLiteral(" ")) + Hex(b, 2);
        chars += b >= 32 && b < 127 ? QChar(b) : QChar(u'.');
      }
      text += Hex(row, 6) + QStringLiteral(" ") + hex + QStringLiteral("  ") + chars + QStringLiteral("\n");
    }
    return text;
  };
  QString text;
  bool ok = false;
  const std::uint32_t typed = AddressEdit->text().trimmed().toUInt(&ok, 16);
  if (ok) text += Hex(typed, 6) + QStringLiteral("\n") + dump(typed) + QStringLiteral("\n");
  text += QStringLiteral("PC\n") + dump(machine_.Regs().PC);
  const int scrolled = MemoryView->verticalScrollBar()->value();
  MemoryView->setPlainText(text);
  MemoryView->verticalScrollBar()->setValue(scrolled);
}

void MachinePage::ShowDevices() {
  QString text;
  for (const FileDevices::Contents& d : devices_.Used()) {
    text += QString::fromStdString(DeviceName(d.device)) + QStringLiteral("  (") + QString::fromStdString(d.path) +
            QStringLiteral(")\n");
    if (!d.read.empty())
      text += T(Txt::DeviceReadSoFar) + T(d.read).replace(QChar(0), QChar(u'.')) + QStringLiteral("\n");
    if (!d.written.empty())
      text += T(Txt::DeviceWrittenSoFar) + T(d.written).replace(QChar(0), QChar(u'.')) + QStringLiteral("\n");
  }
  DeviceView->setPlainText(text);
}
