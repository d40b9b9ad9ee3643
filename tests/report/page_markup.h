/*
 * Gives tests ways to read a report page's text back. XmlProblem walks the markup once, from left
 * to right, keeping a stack of open element names, and returns the first well-formedness problem
 * it meets. Between and PanelOf cut out the text between two markers. DecodeRuns turns the run
 * paths of a panel's group into a map from (row, column) to class name. No function keeps state
 * between calls apart from the regexes DecodeRuns compiles once.
 */
#pragma once

// Reading a report page back in tests: a well-formedness check of its markup as XML, and
// the cells of a panel decoded from their run paths.
#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reporttest {

// Empty when text is well-formed XML (one root element, tags nested and closed, attribute
// values quoted, every & a reference); else what is wrong and where. A DOCTYPE, comments
// and processing instructions are passed over.
inline std::string XmlProblem(std::string_view text) {
  // Stack of the names of elements started but not yet ended; only its top may be closed by the
  // next end tag.
  std::vector<std::string> open;
  // Set by the first complete start tag, so a later start tag with an empty stack is a second
  // root.
  bool rootSeen = false;
  std::size_t at = 0;
  // The offset reported is `at`, which points at the start of the current text run or at the '<'
  // of the current tag, not at the exact bad character.
  const auto fail = [&](const std::string& what) { return what + " at byte " + std::to_string(at); };
  const auto isName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
  };
  // Used for both text and attribute values: a raw '<' is refused, and each '&' needs a later ';'
  // whose name is one of the five predefined entities or begins with '#'; "&amp;" passes, while
  // "&nbsp;" gives "unknown entity &nbsp;".
  const auto checkText = [&](std::string_view chars) -> std::string {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == '<') return "< in text or attribute";
      if (chars[i] != '&') continue;
      const std::size_t end = chars.find(';', i);
      // end == i + 1 is the empty reference "&;".
      if (end == std::string_view::npos || end == i + 1) return "& without a reference";
      const std::string_view name = chars.substr(i + 1, end - i - 1);
      const bool known = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos" ||
                         (name.size() > 1 && name[0] == '#');
      if (!known) return "unknown entity &" + std::string(name) + ";";
    }
    return {};
  };
  while (at < text.size()) {
    const std::size_t lt = text.find('<', at);
    // The text from `at` up to the next '<', or to the end of the input when no '<' is left.
    const std::string_view chars = text.substr(at, lt == std::string_view::npos ? std::string_view::npos : lt - at);
    // The stack is empty both before the root and after it closes, so text in either place is
    // refused; only whitespace may stand there.
    if (open.empty() && chars.find_first_not_of(" \t\r\n") != std::string_view::npos)
      return fail("text outside the root");
    if (std::string problem = checkText(chars); !problem.empty()) return fail(problem);
    // With no tag left, the remaining text has been checked, and the loop ends for the final
    // checks.
    if (lt == std::string_view::npos) break;
    at = lt;
    // A comment is skipped up to just past "-->", and its content is not checked.
    if (text.substr(at, 4) == "<!--") {
      const std::size_t end = text.find("-->", at);
      if (end == std::string_view::npos) return fail("unclosed comment");
      at = end + 3;
      continue;
    }
    // A DOCTYPE, any other "<!" or a processing instruction is skipped up to the first '>' after
    // it, and its content is not checked.
    if (text.substr(at, 2) == "<!" || text.substr(at, 2) == "<?") {
      const std::size_t end = text.find('>', at);
      if (end == std::string_view::npos) return fail("unclosed declaration");
      at = end + 1;
      continue;
    }
    const bool closing = text.substr(at, 2) == "</";
    std::size_t i = at + (closing ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < text.size() && isName(text[i])) ++i;
    const std::string name(text.substr(nameStart, i - nameStart));
    if (name.empty()) return fail("tag without a name");
    if (closing) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      // An end tag may have whitespace before its '>' but nothing else.
      if (i >= text.size() || text[i] != '>') return fail("bad end tag");
      // For example, "<a><b></a>" stops here with "end tag </a> does not match", because the
      // innermost open element is b.
      if (open.empty() || open.back() != name) return fail("end tag </" + name + "> does not match");
      open.pop_back();
      at = i + 1;
      continue;
    }
    if (open.empty() && rootSeen) return fail("second root element");
    // Names already seen in this tag, so that a repeated attribute can be refused.
    std::vector<std::string> attributes;
    bool selfClosing = false;
    while (true) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size()) return fail("unclosed tag <" + name + ">");
      if (text[i] == '>') break;
      if (text.substr(i, 2) == "/>") {
        selfClosing = true;
        // Leaves i on the '>' so that `at = i + 1` steps past the tag in both the plain and the
        // self-closing case.
        ++i;
        break;
      }
      const std::size_t attributeStart = i;
      while (i < text.size() && isName(text[i])) ++i;
      const std::string attribute(text.substr(attributeStart, i - attributeStart));
      // No whitespace is allowed between the name and '='; for example, `a = "1"` fails here.
      if (attribute.empty() || i >= text.size() || text[i] != '=') return fail("bad attribute in <" + name + ">");
      for (const std::string& seen : attributes) {
        if (seen == attribute) return fail("attribute " + attribute + " twice");
      }
      attributes.push_back(attribute);
      ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return fail("unquoted attribute " + attribute);
      const char quote = text[i];
      // The value ends at the next quote of the same kind, so the other kind of quote may appear
      // inside it.
      const std::size_t end = text.find(quote, i + 1);
      if (end == std::string_view::npos) return fail("unclosed attribute " + attribute);
      if (std::string problem = checkText(text.substr(i + 1, end - i - 1)); !problem.empty()) return fail(problem);
      i = end + 1;
    }
    // A self-closing root counts as the root, although nothing is pushed for it.
    rootSeen = true;
    if (!selfClosing) open.push_back(name);
    at = i + 1;
  }
  // Problems found at the end of the input carry no byte offset.
  if (!open.empty()) return "unclosed element <" + open.back() + ">";
  // Covers empty input, whitespace only, and comments or declarations with no element.
  if (!rootSeen) return "no root element";
  return {};
}

// The text between the first occurrence of begin (from `from` on) and the next end after it.
inline std::string Between(const std::string& text, const std::string& begin, const std::string& end,
                           std::size_t from = 0) {
  const std::size_t start = text.find(begin, from);
  // A missing marker and an empty span both give "", so callers cannot tell them apart.
  if (start == std::string::npos) return {};
  // The search for end starts after begin, so Between("<a>x</a>", "<a>", "</a>") gives "x".
  const std::size_t stop = text.find(end, start + begin.size());
  if (stop == std::string::npos) return {};
  return text.substr(start + begin.size(), stop - start - begin.size());
}

// The class of every cell that a group of run paths fills, by (row, column).
using CellClasses = std::map<std::pair<int, int>, std::string>;
inline CellClasses DecodeRuns(const std::string& group) {
  CellClasses cells;
  // Matches only self-closing paths whose class and d attributes come in this order, in double
  // quotes.
  static const std::regex kPath(R"re(<path class="([^"]+)" d="([^"]*)"/>)re");
  // A run is a rectangle one unit high: "M<column> <row>h<width>v1h-<width>z". The fourth number
  // is matched but not compared with the width.
  static const std::regex kRun(R"(M(\d+) (\d+)h(\d+)v1h-(\d+)z)");
  for (std::sregex_iterator path(group.begin(), group.end(), kPath), end; path != end; ++path) {
    const std::string cls = (*path)[1];
    const std::string d = (*path)[2];
    // Reuses the outer default-constructed `end`, since both iterators have the same type.
    for (std::sregex_iterator run(d.begin(), d.end(), kRun); run != end; ++run) {
      const int column = std::stoi((*run)[1]);
      const int row = std::stoi((*run)[2]);
      const int width = std::stoi((*run)[3]);
      // "M4 2h3v1h-3z" with class a1 fills row 2, columns 4 to 6. += concatenates classes, so a
      // cell covered twice reads, for example, "a1a3".
      for (int c = column; c < column + width; ++c) cells[{row, c}] += cls;  // overlaps would show
    }
  }
  return cells;
}

// The section of a monitor's panel ("M1") in a page.
inline std::string PanelOf(const std::string& page, const std::string& label) {
  // The panel ends at the first "</section>" after its opening tag.
  return Between(page, "<section id=\"" + label + "\">", "</section>");
}

}  // namespace reporttest
