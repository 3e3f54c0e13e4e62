/*
 * Keeps the clipboard format names registered by the program, one drop target per window handle,
 * and the hook that plays drags. Format ids map to names by position: an id minus 0xC000 indexes
 * FormatNames, and FormatIndex finds that position from the upper-cased name. DoDragDrop uses the
 * hook if one is set, then the window system while views exist, and otherwise cancels.
 */
#include "classlib/OleDragDrop.h"

#include <map>
#include <vector>

#include "classlib/SysUtils.h"
#include "classlib/qt/DragDrop.h"
#include "classlib/qt/Views.h"

namespace {

std::vector<String>& FormatNames() {
  static std::vector<String> names;
  return names;
}

// Upper-cased name -> index in FormatNames.
std::map<String, size_t>& FormatIndex() {
  static std::map<String, size_t> index;
  return index;
}

constexpr CLIPFORMAT kFirstRegisteredFormat = 0xC000;

std::map<HWND, std::shared_ptr<IDropTarget>>& Targets() {
  static std::map<HWND, std::shared_ptr<IDropTarget>> targets;
  return targets;
}

TDoDragDropHook& Hook() {
  static TDoDragDropHook hook;
  return hook;
}

}  // namespace

CLIPFORMAT RegisterClipboardFormat(const String& Name) {
  std::vector<String>& names = FormatNames();
  const String key = UpperCase(Name);
  auto known = FormatIndex().find(key);
  if (known != FormatIndex().end()) return static_cast<CLIPFORMAT>(kFirstRegisteredFormat + known->second);
  // Foreign drag data may name any number of formats: past the last id a new one would wrap
  // round onto the standard formats.
  if (names.size() > 0xFFFFu - kFirstRegisteredFormat) return 0;
  // Stored before push_back so the index equals the old size; the first name gets 0, id 0xC000,
  // and a later "foo" for "Foo" finds the same key.
  FormatIndex()[key] = names.size();
  names.push_back(Name);
  return static_cast<CLIPFORMAT>(kFirstRegisteredFormat + names.size() - 1);
}

String ClipboardFormatName(CLIPFORMAT Format) {
  // Standard ids and ids past the last registered one both give "".
  if (Format < kFirstRegisteredFormat) return String();
  const size_t index = Format - kFirstRegisteredFormat;
  return index < FormatNames().size() ? FormatNames()[index] : String();
}

HRESULT RegisterDragDrop(HWND Wnd, std::shared_ptr<IDropTarget> DropTarget) {
  if (!Wnd || !DropTarget) return E_UNEXPECTED;
  // Registering a window again replaces its previous target.
  Targets()[Wnd] = std::move(DropTarget);
  return S_OK;
}

HRESULT RevokeDragDrop(HWND Wnd) { return Targets().erase(Wnd) ? S_OK : E_UNEXPECTED; }

std::shared_ptr<IDropTarget> DropTargetOf(HWND Wnd) {
  auto it = Targets().find(Wnd);
  return it == Targets().end() ? nullptr : it->second;
}

void SetDoDragDropHook(TDoDragDropHook Hook_) { Hook() = std::move(Hook_); }

HRESULT DoDragDrop(std::shared_ptr<IDataObject> DataObj, IDropSource* DropSource, DWORD OkEffects, DWORD& Effect) {
  // Cleared first so every early return answers DROPEFFECT_NONE.
  Effect = DROPEFFECT_NONE;
  if (!DataObj || !DropSource) return E_UNEXPECTED;
  // A set hook takes the drag even when windows are shown.
  if (Hook()) return Hook()(DataObj.get(), DropSource, OkEffects, Effect);
  // With windows on the screen the window system runs the drag.
  if (Views::Count() > 0) return DragDrop::RunDrag(DataObj.get(), DropSource, OkEffects, Effect);
  return DRAGDROP_S_CANCEL;
}
