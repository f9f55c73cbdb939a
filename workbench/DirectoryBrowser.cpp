/*
 * Keeps a drive box, a folder list, a file list and a type box in step around one folder. Choices
 * of drive or folder end in SetFolder, which stores the path, selects the drive, rebuilds the
 * folder list and then the file list; a change of type re-reads the files alone. The controls
 * belong to the caller and must outlive this object's use of them.
 */
#include "DirectoryBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

namespace {

constexpr int PathRole = Qt::UserRole;

// The drive a folder lies on: the root of the drive list that begins its path.
QString DriveOf(const QString& folder) {
  QString best;
  for (const QFileInfo& drive : QDir::drives()) {
    const QString root = drive.absoluteFilePath();
    // The longest matching root wins, so a root nested in another is preferred; with no match the
    // result stays empty.
    if (folder.startsWith(root, Qt::CaseInsensitive) && root.size() > best.size()) best = root;
  }
  return best;
}

}  // namespace

DirectoryBrowser::DirectoryBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files, QComboBox* types,
                                   const QString& filter, QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files), types_(types) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Takes the parts in pairs: "Text|*.txt;*.log|All|*.*" gives two entries, each with its pattern
  // as data. A last description without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) types_->addItem(parts[i], parts[i + 1]);
  types_->setCurrentIndex(0);
  FillDrives();

  // Connected after the boxes are filled, since the first added type would otherwise re-read files
  // before a folder is set. The activated signal answers the user only, so SetFolder can select a
  // drive without coming back through DriveChosen.
  connect(drives_, &QComboBox::activated, this, &DirectoryBrowser::DriveChosen);
  connect(folders_, &QListWidget::itemActivated, this, &DirectoryBrowser::FolderChosen);
  connect(types_, &QComboBox::currentIndexChanged, this, [this] { ReReadFiles(); });
  SetFolder(QDir::currentPath());
}

void DirectoryBrowser::SetFolder(const QString& path) {
  const QFileInfo info(path);
  // A path that is no folder leaves everything as it was.
  if (!info.isDir()) return;
  folder_ = info.canonicalFilePath();
  const int drive = drives_->findData(DriveOf(folder_));
  if (drive >= 0) drives_->setCurrentIndex(drive);
  FillFolders();
  ReReadFiles();
}

void DirectoryBrowser::ReReadFiles() {
  QDir::setCurrent(folder_);
  // A pattern "*.*" means every file, as it does in the filter texts, not "names with a dot".
  QStringList patterns;
  for (const QString& p : types_->currentData().toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
    patterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
  const QDir dir(folder_);
  files_->clear();
  files_->addItems(dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString DirectoryBrowser::SelectedFile() const {
  const QList<QListWidgetItem*> selected = files_->selectedItems();
  if (selected.isEmpty()) return {};
  return QDir(folder_).filePath(selected.first()->text());
}

void DirectoryBrowser::FillDrives() {
  drives_->clear();
  for (const QFileInfo& drive : QDir::drives()) drives_->addItem(drive.absoluteFilePath(), drive.absoluteFilePath());
}

// Like a folder tree opened down to the current folder: the parents, the folder itself, then
// its subfolders one step further in.
void DirectoryBrowser::FillFolders() {
  folders_->clear();
  QStringList chain;
  for (QDir d(folder_);;) {
    chain.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  int depth = 0;
  for (const QString& path : chain) {
    const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
    // For /home/src the rows are "/", "home" indented by 2 and "src" by 4; subfolders follow at 6.
    // The full path goes into PathRole because the row's text is indented and bare.
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, folders_);
    item->setData(PathRole, path);
    ++depth;
  }
  // Done before the subfolders are added, while the last row is still the folder itself.
  folders_->setCurrentRow(folders_->count() - 1);
  const QDir dir(folder_);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, folders_);
    item->setData(PathRole, dir.filePath(sub));
  }
}

void DirectoryBrowser::DriveChosen(int index) {
  const QString drive = drives_->itemData(index).toString();
  // Choosing the drive already shown keeps the current folder instead of jumping to its root.
  if (DriveOf(folder_) != drive) SetFolder(drive);
}

void DirectoryBrowser::FolderChosen(QListWidgetItem* item) {
  // The path is copied out first, because SetFolder clears the list and deletes this item.
  if (item) SetFolder(item->data(PathRole).toString());
}
