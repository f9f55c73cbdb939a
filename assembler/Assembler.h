#pragma once

struct Workspace;

/// Pass 1 (the "패스1" button): reads EditWindow, fills SYMtab, LTtab, InterWindow, LocSpace,
/// Memo2 and MessageWindow, and sets ProgLength and Pass1Ok.
/// Throws ConversionError when a number cannot be read; the workspace stays as it was then.
void AssemblePass1(Workspace& ws);

/// Pass 2 (the "패스2" button): refused with a message box unless Pass1Ok; otherwise reads
/// InterWindow and LocSpace and fills ListWindow, ObjectWindow, Memo2, MessageWindow and MRtab.
/// Throws ConversionError when a number cannot be read; what was written so far stays.
void AssemblePass2(Workspace& ws);
