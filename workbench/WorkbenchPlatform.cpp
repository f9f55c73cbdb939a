/*
 * Decodes message and title from code page 949 for ShowText.
 */
#include "WorkbenchPlatform.h"

#include "Cp949.h"

void WorkbenchPlatform::ShowMessage(std::string_view text, std::string_view title) {
  ShowText(FromCp949(text), FromCp949(title));
}
