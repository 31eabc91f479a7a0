// The measured points of a static-chemisorption sample brought in from the
// clipboard's text (the file import reads the chosen file the same way). A
// text that cannot be taken is told to the user once, with its source, and
// leaves both point tables as they were.
#pragma once

class CollectedData;

// The clipboard's plain text, its 8-bit characters as Latin-1 so that "µ"
// matches the unit keywords; no text on the clipboard is code 2. Answers
// the import's result code (CollectedData::EImport).
int ImportChemStatPointsFromClipboard(CollectedData& data);
