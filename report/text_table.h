#pragma once

// Columns of text lined up on a terminal, where a Chinese character takes two
// cells: the one measure and the one aligner every text table uses.

#include <cstddef>
#include <string>
#include <vector>

namespace korvane::report {

// Screen cells a UTF-8 text takes: two for a wide (East Asian) character,
// one for any other.
std::size_t DisplayWidth(const std::string& text);

// One line of cells; the first line of a table is its header.
using TableLine = std::vector<std::string>;

// The lines as text, one per line: the first column padded on the right,
// every other column right-aligned two blanks after the one before,
// trailing blanks dropped. Lines may have fewer cells than the widest.
std::string AlignColumns(const std::vector<TableLine>& lines);

}  // namespace korvane::report
