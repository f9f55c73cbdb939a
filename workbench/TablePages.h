#pragma once
#include <QString>
#include <initializer_list>
#include <string_view>

class QAbstractItemModel;
class QTabWidget;
class QTableView;
class QWidget;

/// Adds a page to a page control under its caption; a screen reader reads the tab's and the
/// page's name without the spaces and brackets that centre the caption.
void AddPage(QTabWidget* pages, QWidget* page, const QString& caption);

/// A grid over the model under its title (code page 949), with the look of the workspace's
/// tables: no row numbers, whole rows selected, nothing edited; the columns get these widths.
QWidget* TitledGrid(QTableView*& grid, QAbstractItemModel* model, std::string_view title,
                    std::initializer_list<int> widths);
