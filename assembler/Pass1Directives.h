#pragma once

struct Workspace;
struct DirectiveRow;

// Pass 1 of the directives that shape a program (ORG, USE, CSECT, EXTDEF, EXTREF), and the
// bookkeeping of blocks and sections that the rest of pass 1 shares.

/// Handles the statement in CurLabel/CurOperand after its location line was written (and, but for
/// CSECT, its label defined): sets the location line, moves LocCtr, records blocks and names.
/// False after an error line: the statement is abandoned.
bool StructurePass1(Workspace& ws, const DirectiveRow& row);

/// Places the literals waiting since the last pool (LTORG, END, the end of a section), marking
/// those placed in a block other than the default one.
void PlaceLiteralPool(Workspace& ws);

/// Marks a label just defined with the block it was defined in.
void MarkLabelBlock(Workspace& ws, int row);

/// The end of pass 1: checks the last section's EXTDEF names; for a program that used ORG, USE or
/// CSECT also lays its blocks out, turns block-relative addresses of labels and literals into program
/// addresses and sets ProgLength to the first section's length. Nothing for any other program.
void FinishLayout(Workspace& ws);
