#pragma once
#include <QStringList>
#include <vector>

struct Workspace;

// What the page of program blocks and control sections shows, row by row, from the layout pass 1
// left in the workspace. Addresses and lengths are hexadecimal, at least four digits, as in the
// other tables.

/// One row a block, section by section: section, block ("(기본)" for the default one), number,
/// address, length.
std::vector<QStringList> BlockRows(const Workspace& ws);
/// One row a section: name, start, length, the EXTDEF names and the EXTREF names (", " between).
std::vector<QStringList> SectionRows(const Workspace& ws);
