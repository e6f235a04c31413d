/*
 * Measures UTF-8 text in screen cells and pads table cells by that measure. AlignColumns goes over
 * the lines twice, first for each column's greatest width, then to write them, since no line can
 * be padded before all are measured.
 */
#include "report/text_table.h"

#include <algorithm>

namespace korvane::report {

namespace {

constexpr std::size_t kGap = 2;          // blanks between columns
constexpr char32_t kFirstWide = 0x1100;  // from here on, treated as two cells wide

}  // namespace

std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. The bytes E4 B8 AD
    // give 4, then 0x138, then 0x4E2D, which counts as two cells.
    char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The second bound stops a sequence cut off by the end of the text.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    width += code >= kFirstWide ? 2 : 1;
    i += length;
  }
  return width;
}

std::string AlignColumns(const std::vector<TableLine>& lines) {
  std::size_t columns = 0;
  for (const TableLine& line : lines) columns = std::max(columns, line.size());
  std::vector<std::size_t> widths(columns, 0);
  for (const TableLine& line : lines) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  std::string text;
  for (const TableLine& line : lines) {
    std::string out;
    for (std::size_t c = 0; c < line.size(); ++c) {
      // Can't wrap below zero, as widths[c] is the maximum over this same column.
      const std::string pad(widths[c] - DisplayWidth(line[c]), ' ');
      out += c == 0 ? line[c] + pad : std::string(kGap, ' ') + pad + line[c];
    }
    // For a line of blanks the search gives npos, and adding 1 makes it 0, so the whole line is
    // erased.
    out.erase(out.find_last_not_of(' ') + 1);
    text += out + '\n';
  }
  return text;
}

}  // namespace korvane::report
