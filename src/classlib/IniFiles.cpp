/*
 * An in-memory INI file. The constructor reads the named file, when it exists, through Parse into
 * sections_, which is an ordered list of sections, each holding an ordered list of key/value
 * entries. Every lookup compares section and key names without regard to case. The typed reads and
 * writes convert to and from text over ReadString and WriteString, and each change calls
 * Modified(). Nothing reaches the disk until UpdateFile writes the GetStrings form back to
 * fileName_.
 */
#include "classlib/IniFiles.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "classlib/SysUtils.h"

TMemIniFile::TMemIniFile(const String& FileName) : fileName_(FileName) {
  if (!FileExists(FileName)) return;
  TStringList lines;
  lines.LoadFromFile(FileName);
  Parse(lines);
}

// A file of many keys or sections reads in time proportional to it: names already met are
// found through a table of their upper-case forms, not by going through all read before.
void TMemIniFile::Parse(const TStrings& List) {
  sections_.clear();
  std::unordered_map<String, size_t> sectionAt;
  std::vector<std::unordered_map<String, size_t>> entryAt;
  // SIZE_MAX means no section header has been met yet, so key lines before the first header are
  // dropped.
  size_t current = SIZE_MAX;
  for (Integer i = 0; i < List.Count(); ++i) {
    const String line = Trim(List[i]);
    if (line.empty() || line[0] == ';') continue;
    // The line is already trimmed, so only the brackets are cut. "[ A ]" names the section " A ",
    // and "[]" names it with the empty string.
    if (line.front() == '[' && line.back() == ']') {
      const String name = line.substr(1, line.size() - 2);
      // A repeated header reopens the first section of that name. For example, "[A]", "x=1",
      // "[a]", "X=2" leave one section "A" with the single entry x=2.
      const auto [at, added] = sectionAt.try_emplace(UpperCase(name), sections_.size());
      if (added) {
        sections_.push_back(Section{name, {}});
        entryAt.emplace_back();
      }
      current = at->second;
      continue;
    }
    if (current == SIZE_MAX) continue;
    const size_t eq = line.find('=');
    if (eq == String::npos) continue;
    const String key = Trim(line.substr(0, eq));
    std::vector<Entry>& entries = sections_[current].Entries;
    const auto [at, added] = entryAt[current].try_emplace(UpperCase(key), entries.size());
    // A repeated key keeps the place and spelling of its first line but takes the last value. The
    // value is everything after the first '=', with its leading spaces kept.
    if (added) entries.push_back(Entry{key, line.substr(eq + 1)});
    else entries[at->second].Value = line.substr(eq + 1);
  }
}

const TMemIniFile::Section* TMemIniFile::FindSection(const String& Name) const {
  for (const auto& s : sections_)
    if (SameText(s.Name, Name)) return &s;
  return nullptr;
}

TMemIniFile::Section* TMemIniFile::FindSection(const String& Name) {
  // Shares the const search, so both overloads return the first section whose name matches.
  return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->FindSection(Name));
}

const TMemIniFile::Entry* TMemIniFile::FindEntry(const String& SectionName, const String& Ident) const {
  const Section* s = FindSection(SectionName);
  if (!s) return nullptr;
  for (const auto& e : s->Entries)
    if (SameText(e.Key, Ident)) return &e;
  return nullptr;
}

String TMemIniFile::ReadString(const String& SectionName, const String& Ident, const String& Default) const {
  const Entry* e = FindEntry(SectionName, Ident);
  return e ? e->Value : Default;
}

void TMemIniFile::WriteString(const String& SectionName, const String& Ident, const String& Value) {
  Section* s = FindSection(SectionName);
  if (!s) {
    // A new section and a new key each go at the end, which is where GetStrings writes them.
    sections_.push_back(Section{SectionName, {}});
    s = &sections_.back();
  }
  bool found = false;
  for (auto& e : s->Entries) {
    if (SameText(e.Key, Ident)) {
      e.Value = Value;
      found = true;
      break;
    }
  }
  if (!found) s->Entries.push_back(Entry{Ident, Value});
  Modified();
}

Integer TMemIniFile::ReadInteger(const String& SectionName, const String& Ident, Integer Default) const {
  // A missing key is read as empty text, so Default is used only through StrToIntDef.
  return StrToIntDef(Trim(ReadString(SectionName, Ident, String())), Default);
}

void TMemIniFile::WriteInteger(const String& SectionName, const String& Ident, Integer Value) {
  WriteString(SectionName, Ident, IntToStr(Value));
}

bool TMemIniFile::ReadBool(const String& SectionName, const String& Ident, bool Default) const {
  // Any non-zero integer reads as true, so "2" gives true. Text that is not an integer, such as
  // "yes", falls back to Default.
  return ReadInteger(SectionName, Ident, Default ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const String& SectionName, const String& Ident, bool Value) {
  WriteString(SectionName, Ident, Value ? "1" : "0");
}

double TMemIniFile::ReadFloat(const String& SectionName, const String& Ident, double Default) const {
  const String text = Trim(ReadString(SectionName, Ident, String()));
  Extended v;
  // The invariant format is tried first, so "1.5" written by WriteFloat reads back even where the
  // local decimal separator is a comma. Text in the local format is accepted after that.
  if (TryStrToFloat(text, v, TFormatSettings::Invariant()) || TryStrToFloat(text, v)) return static_cast<double>(v);
  return Default;
}

void TMemIniFile::WriteFloat(const String& SectionName, const String& Ident, double Value) {
  WriteString(SectionName, Ident, FloatToStr(Value, TFormatSettings::Invariant()));
}

bool TMemIniFile::SectionExists(const String& SectionName) const { return FindSection(SectionName) != nullptr; }

bool TMemIniFile::ValueExists(const String& SectionName, const String& Ident) const {
  return FindEntry(SectionName, Ident) != nullptr;
}

void TMemIniFile::EraseSection(const String& SectionName) {
  // Modified is called only when a section was actually removed.
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (SameText(it->Name, SectionName)) {
      sections_.erase(it);
      Modified();
      return;
    }
  }
}

void TMemIniFile::DeleteKey(const String& SectionName, const String& Ident) {
  Section* s = FindSection(SectionName);
  if (!s) return;
  for (auto it = s->Entries.begin(); it != s->Entries.end(); ++it) {
    if (SameText(it->Key, Ident)) {
      s->Entries.erase(it);
      Modified();
      return;
    }
  }
}

void TMemIniFile::ReadSections(TStrings& Strings) const {
  Strings.BeginUpdate();
  Strings.Clear();
  for (const auto& s : sections_) Strings.Add(s.Name);
  Strings.EndUpdate();
}

void TMemIniFile::ReadSection(const String& SectionName, TStrings& Strings) const {
  Strings.BeginUpdate();
  Strings.Clear();
  if (const Section* s = FindSection(SectionName))
    for (const auto& e : s->Entries) Strings.Add(e.Key);
  Strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const String& SectionName, TStrings& Strings) const {
  Strings.BeginUpdate();
  Strings.Clear();
  if (const Section* s = FindSection(SectionName))
    for (const auto& e : s->Entries) Strings.Add(e.Key + "=" + e.Value);
  Strings.EndUpdate();
}

void TMemIniFile::Clear() {
  sections_.clear();
  Modified();
}

void TMemIniFile::GetStrings(TStrings& List) const {
  List.BeginUpdate();
  List.Clear();
  for (const auto& s : sections_) {
    List.Add("[" + s.Name + "]");
    for (const auto& e : s.Entries) List.Add(e.Key + "=" + e.Value);
    // A blank line follows each section, and Parse skips it again on reading.
    List.Add("");
  }
  List.EndUpdate();
}

void TMemIniFile::SetStrings(const TStrings& List) {
  // Parse clears everything first, so the list replaces the whole contents.
  Parse(List);
  Modified();
}

void TMemIniFile::UpdateFile() {
  TStringList lines;
  GetStrings(lines);
  // Writes the file even when it did not exist on construction.
  lines.SaveToFile(fileName_);
}

String ConfigFolder() {
  String base;
  // XDG_CONFIG_HOME is used only when it holds an absolute path. Otherwise HOME/.config is used,
  // and /tmp when HOME is unset or empty.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = IncludeTrailingPathDelimiter(home) + ".config";
  } else {
    base = "/tmp";
  }
  // Dropping the trailing separator and then adding one back leaves exactly one separator before
  // the folder name, whether base ended in "/" or not. The result itself has no trailing
  // separator.
  const String folder = IncludeTrailingPathDelimiter(ExcludeTrailingPathDelimiter(base)) + "ZorvanProfessional";
  ForceDirectories(folder);
  return folder;
}

String ConfigIniFileName() { return ConfigFolder() + "/settings.ini"; }
