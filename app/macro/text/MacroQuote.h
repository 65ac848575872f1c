// MacroQuote: texts written between double quotes in generated macro text
// (the preferences file, Create Macro, project startup records).
#pragma once

// Copies text into out with every double quote written as backslash and
// quote, and every backslash doubled, so the text reads back unchanged
// between double quotes in macro text; line breaks become blanks. out needs
// 2 * strlen(text) + 1 bytes. Nothing happens when either pointer is null.
void Macro_QuoteString(char *out, const char *text);
