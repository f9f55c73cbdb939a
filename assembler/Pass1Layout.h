#pragma once

struct Workspace;

// The bookkeeping of blocks, sections and literal pools that pass 1's steps share.

/// Places the literals waiting since the last pool (LTORG, END, the end of a section), marking
/// those placed in a block other than the default one.
void PlaceLiteralPool(Workspace& ws);

/// Marks a label just defined with the block it was defined in.
void MarkLabelBlock(Workspace& ws, int row);

/// Reports every name EXTDEF offers that its section does not define.
void CheckDefinedNames(Workspace& ws);

/// The end of pass 1: checks the last section's EXTDEF names; for a program that used ORG, USE or
/// CSECT also lays its blocks out, turns block-relative addresses of labels and literals into program
/// addresses and sets ProgLength to the first section's length. Nothing for any other program.
void FinishLayout(Workspace& ws);
