#pragma once

#include "platform/ui/IndexPath.h"

class SectionData;

// What a form cell asks of its section.
namespace SectionDataFormData {

// Whether some row of the section after the given one takes keyboard input
// (`hasInputBox`); false for a negative row and for the last row or beyond.
bool hasNextInputBox(const SectionData& section, ui::IndexPath indexPath);

} // namespace SectionDataFormData
