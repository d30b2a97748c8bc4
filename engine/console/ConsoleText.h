#pragma once
#include <cstddef>

/// @file
/// The bounded text routines of the console's lines.

/// `pattern` into `line` (of `size` bytes) with each `"%s"` replaced by the next
/// text, in order; what does not fit is cut, and the line always ends with its
/// zero. The rest of the line is cleared.
void FormatLine(char* line, std::size_t size, const char* pattern, const char* first, const char* second = "");

/// At most size - 1 characters of `text` and a zero into `to`.
void CopyText(char* to, std::size_t size, const char* text);
