#pragma once
#include <QObject>
#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;

/// Links the four controls of the directory page: drive, folder list, file list, file type.
/// The folder it shows is the process's current directory, so the bare names the program uses
/// (OPTABLE.tab, Noname01.sxe) resolve in the folder the user sees; every re-reading of the file
/// list makes it current again.
class DirectoryBrowser : public QObject {
  Q_OBJECT
 public:
  /// filter: "description|pattern|description|pattern..."; the first choice is taken at start.
  DirectoryBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files, QComboBox* types, const QString& filter,
                   QObject* parent = nullptr);

  /// Shows a folder (its parents above it, its subfolders below) and re-reads the file list.
  void SetFolder(const QString& path);
  /// Lists the folder's files that match the chosen type; the folder becomes current.
  void ReReadFiles();
  /// The selected file with its folder, or the empty text when no file is selected.
  QString SelectedFile() const;

 private:
  void FillDrives();
  void FillFolders();
  void DriveChosen(int index);
  void FolderChosen(QListWidgetItem* item);

  QComboBox* drives_;
  QListWidget* folders_;
  QListWidget* files_;
  QComboBox* types_;
  QString folder_;
};
