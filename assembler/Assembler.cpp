// Work in progress: the passes land here next.
#include "Assembler.h"
#include "Workspace.h"
void AssemblePass1(Workspace&) {}
void AssemblePass2(Workspace&) {}
