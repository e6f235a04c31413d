/*
 * Translates star grades to and from text through the parallel arrays kGrades, kGradeNames and
 * kGradeSigns, in which one index must stand for the same grade. ParseGradeList cuts its text with
 * TakeItem, trims each piece and hands it to ParseGrade, stopping at the first piece that is no
 * grade.
 */
#include "report/grade_names.h"

#include <algorithm>
#include <cctype>

namespace korvane::report {

namespace {

constexpr std::array<std::string_view, 3> kSeparators{",", "，", "、"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The next item of a list; `text` keeps what follows its separator, and
// `more` says whether there was one.
std::string_view TakeItem(std::string_view& text, bool& more) {
  // A separator not found yields npos, the largest value, so the earliest one present wins. Its
  // width is kept because separators differ in bytes: in UTF-8 "," takes one, "，" three.
  std::size_t at = std::string_view::npos, width = 0;
  for (const std::string_view separator : kSeparators) {
    const std::size_t found = text.find(separator);
    if (found < at) at = found, width = separator.size();
  }
  const std::string_view item = text.substr(0, at);
  more = at != std::string_view::npos;
  text = more ? text.substr(at + width) : std::string_view{};
  return item;
}

}  // namespace

std::string GradeName(StarGrade grade) {
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    if (kGrades[g] == grade) return kGradeNames[g];
  }
  return "None";
}

std::optional<StarGrade> ParseGrade(std::string_view text) {
  const std::string lower = Lower(text);
  for (std::size_t g = 0; g < kGrades.size(); ++g) {
    if (lower == Lower(kGradeNames[g]) || text == kGradeSigns[g]) return kGrades[g];
  }
  return std::nullopt;
}

GradeList ParseGradeList(std::string_view text) {
  GradeList list;
  if (Trimmed(text).empty()) return list;
  // A separator always calls for another item, so "gold," and "gold,,iron" both fail on an empty
  // one.
  for (bool more = true; more;) {
    const std::string_view item = Trimmed(TakeItem(text, more));
    const std::optional<StarGrade> grade = ParseGrade(item);
    if (!grade) {
      list.error = "'" + std::string(item) + "' is no grade: name each star iron, copper, silver or gold (铁, 铜, 银, 金)";
      // Grades already read are dropped, so a list with an error holds none.
      list.grades.clear();
      return list;
    }
    list.grades.push_back(*grade);
  }
  return list;
}

}  // namespace korvane::report
