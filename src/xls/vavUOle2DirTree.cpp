/*
 * Rewrites the link fields of directory entries in place so the root reaches every stream and
 * storage. A depth-first walk from entry 0 keeps each link to a live entry not met before and cuts
 * the rest. Live entries left unreached start further walks as top level, and only then is the
 * root's child tree rebuilt.
 */
#include "xls/vavUOle2DirTree.h"

#include <algorithm>

#include "xls/vavUWbkMessages.h"

namespace {
bool IsLive(const TOle2Directory& Entry) { return Entry.Type() == STGTY::Stream || Entry.Type() == STGTY::Storage; }

// The order of siblings in a directory: the shorter name first, then by upper-case text.
bool NameBefore(const WideString& a, const WideString& b) {
  // Length decides first, so a two-character name sorts before any three-character one.
  if (a.size() != b.size()) return a.size() < b.size();
  return UpperCaseText(a) < UpperCaseText(b);
}

class TTreeMender {
 public:
  explicit TTreeMender(std::vector<TOle2Directory>& Entries)
      : E(Entries), Reached(Entries.size(), false), TopLevel(Entries.size(), false) {}

  void Run() {
    for (TOle2Directory& entry : E)
      if (entry.Type() == STGTY::Stream && entry.ChildSid() != -1) entry.SetChildSid(-1);
    // Marked first so that a damaged link back to the root is cut like any repeat.
    Reached[0] = true;
    const Integer child = Keep(E[0].ChildSid(), true);
    if (child != E[0].ChildSid()) E[0].SetChildSid(child);
    Expand();
    bool attached = false;
    for (size_t i = 1; i < E.size(); ++i) {
      if (Reached[i] || !IsLive(E[i])) continue;
      // An orphan's siblings inherit its top-level flag in Expand, so they join the root's
      // children too.
      Keep(static_cast<Integer>(i), true);
      Expand();
      attached = true;
    }
    // Left alone when the walk from the root reached every live entry.
    if (attached) RebuildRootChildren();
  }

 private:
  // The link when it leads to a live entry not reached before (which is then reached), else none.
  Integer Keep(Integer Link, bool Top) {
    // The Reached check lets each entry into Pending once, so cycles end.
    if (Link < 0 || static_cast<size_t>(Link) >= E.size() || !IsLive(E[Link]) || Reached[Link]) return -1;
    Reached[Link] = true;
    TopLevel[Link] = Top;
    Pending.push_back(Link);
    return Link;
  }

  void Expand() {
    while (!Pending.empty()) {
      const Integer id = Pending.back();
      Pending.pop_back();
      TOle2Directory& entry = E[id];
      const Integer left = Keep(entry.LeftSid(), TopLevel[id]);
      if (left != entry.LeftSid()) entry.SetLeftSid(left);
      const Integer right = Keep(entry.RightSid(), TopLevel[id]);
      if (right != entry.RightSid()) entry.SetRightSid(right);
      if (entry.Type() != STGTY::Storage) continue;
      const Integer child = Keep(entry.ChildSid(), false);
      if (child != entry.ChildSid()) entry.SetChildSid(child);
    }
  }

  // Everything under the root as one balanced sibling tree in directory order.
  void RebuildRootChildren() {
    std::vector<Integer> top;
    for (size_t i = 1; i < E.size(); ++i)
      if (TopLevel[i]) top.push_back(static_cast<Integer>(i));
    std::stable_sort(top.begin(), top.end(), [&](Integer a, Integer b) { return NameBefore(E[a].Name(), E[b].Name()); });
    E[0].SetChildSid(Build(top, 0, top.size()));
  }

  Integer Build(const std::vector<Integer>& Sorted, size_t From, size_t To) {
    if (From >= To) return -1;
    // For five sorted entries, position 2 becomes the top, with 1 over 0 on the left and 4 over 3
    // on the right.
    const size_t mid = From + (To - From) / 2;
    TOle2Directory& entry = E[Sorted[mid]];
    entry.SetLeftSid(Build(Sorted, From, mid));
    entry.SetRightSid(Build(Sorted, mid + 1, To));
    entry.SetColor(DECOLOR::Black);
    return Sorted[mid];
  }

  std::vector<TOle2Directory>& E;
  std::vector<bool> Reached, TopLevel;
  std::vector<Integer> Pending;
};
}  // namespace

// Run reads entry 0 without a check, so an empty directory is left as is.
void MendDirectoryTree(std::vector<TOle2Directory>& Entries) {
  if (Entries.empty()) return;
  TTreeMender(Entries).Run();
}
