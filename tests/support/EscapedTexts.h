// Cell texts as a person may type them around the tags and escapes that highlighting and
// marking write into a text: angles, ampersands, named entities, character references of
// angles (with leading zeros too), mark-up, and the hostile table's texts (HostileTexts.h).
// Drawn by rapidcheck: tests/grid/test_html_text_operations.cpp (HilightInHTML and
// UnHilightInHTML) and tests/grid/tools/test_hostile_search.cpp (the grid's highlight and mark
// routines and their removal). Only test programs that link rapidcheck include it.
#pragma once

#include <rapidcheck.h>

#include <vector>

#include "support/HostileTexts.h"
#include "support/RandomGrids.h"

namespace escapedtexts {

inline rc::Gen<String> TextsWithEscapes() {
  static const std::vector<String> pieces = {
      "<", ">", "&", ";", "#", "0", "6", "60", "2", "x", "y", "X", " ", "lt", "&lt;", "&gt;", "&amp;", "&#60;",
      "&#060;", "&#62;", "&#0062;", "&#6", "&#x3C;", "&LT;", "&nbsp;", "<b>", "</b>", "<i>", "</", "<!--", "é",
      "&eacute;", "h", "i", "e", "E", "HI", "<h", "hi>", "</h", "<e", "e>", "</e"};
  std::vector<String> hostile;
  for (const THostileText& h : HostileTexts()) hostile.push_back(h.Text);
  auto joined = [](const std::vector<String>& v) {
    String s;
    for (const String& p : v) s += p;
    return s;
  };
  return rc::gen::weightedOneOf<String>(
      {{1, roundtrip::AnyOf(hostile)},
       {4, rc::gen::map(rc::gen::container<std::vector<String>>(roundtrip::AnyOf(pieces)), joined)},
       {1, rc::gen::map(rc::gen::pair(roundtrip::AnyOf(hostile),
                                      rc::gen::container<std::vector<String>>(roundtrip::AnyOf(pieces))),
                        [joined](const std::pair<String, std::vector<String>>& p) { return p.first + joined(p.second); })}});
}

// Whether S holds a highlight or mark tag already: a text typed with one cannot be told from
// one the grid tagged, so it lies outside what a removal can give back.
inline bool HoldsGridTag(const String& S) {
  const String upper = UpperCase(S);
  for (const char* tag : {"<HI>", "</HI>", "<E>", "</E>"})
    if (upper.find(tag) != String::npos) return true;
  return false;
}

// A text to search for: a part of Text (cut anywhere, inside a character too) or a text of
// its own.
inline String SearchIn(const String& Text) {
  if (!Text.empty() && *rc::gen::arbitrary<bool>()) {
    const size_t from = *rc::gen::inRange<size_t>(0, Text.size());
    return Text.substr(from, *rc::gen::inRange<size_t>(1, Text.size() - from + 1));
  }
  return *TextsWithEscapes();
}

}  // namespace escapedtexts
