#pragma once

/// Makes every LineView known to screen readers and to scripts on the accessibility bus as a
/// read-only multi-line text: its name, its whole text, its caret and its selection. Installed
/// once, by the first LineView; calling it again does nothing.
void InstallLineViewAccessibility();
