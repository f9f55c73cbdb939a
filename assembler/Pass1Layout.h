#pragma once
#include <string>

struct Workspace;

// The bookkeeping of blocks, sections and literal pools that pass 1's steps share.

/// Places the literals waiting since the last pool (LTORG, END, the end of a section), marking
/// those placed in a block other than the default one.
void PlaceLiteralPool(Workspace& ws);

/// Marks a label just defined with the block it was defined in.
void MarkLabelBlock(Workspace& ws, int row);

/// A name its section offers by EXTDEF goes into a D record, which holds an address of the memory:
/// false (after an error line naming it) when the name's value is none (EQU -1, EQU 2000000). A name
/// without a value yet passes; it is checked again where it gets one.
bool CheckOfferedValue(Workspace& ws, const std::string& name);

/// Reports every name EXTDEF offers that its section does not define.
void CheckDefinedNames(Workspace& ws);

/// The end of pass 1: checks the last section's EXTDEF names; for a program that used ORG, USE or
/// CSECT also lays its blocks out, turns block-relative addresses of labels and literals into program
/// addresses and sets ProgLength to the first section's length. Nothing for any other program.
void FinishLayout(Workspace& ws);
