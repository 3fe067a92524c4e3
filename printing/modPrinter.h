#pragma once

class RichTextBox;

// Printing of the editors' documents.
namespace modPrinter {

// The box's whole text on the current printer, page by page inside the four
// page margins, with no header or footer; ends the job. Failures reach the caller.
void PrintRTFPlain(RichTextBox &box);

} // namespace modPrinter

using modPrinter::PrintRTFPlain;
