/*
 * Keeps an image as its raw bytes and decodes them into a displayable picture when asked, stepping
 * through the frames of animated GIFs. Each load stores the bytes through SetData, which clears
 * the frame and timing state. DecodePicture then builds the shown picture: for a GIF it cuts out
 * the data from the current frame onward and adds the logical screen, and any other data is handed
 * to the decoder as it is. Step moves to the next frame once the elapsed ticks reach the summed
 * frame delays, and both the cache and the collection call Step on every picture they hold. The
 * container finds pictures by item name, ignoring case, and the cache finds them by exact ID.
 */
#include "grid/base/PictureContainer.h"

#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/Math.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "classlib/GifBlocks.h"

namespace {

constexpr int kHimetricPerInch = 2540;
constexpr int kScreenPixelsPerInch = 96;  // the decoder's pixels are screen pixels
constexpr int kTickHundredths = 10;       // one animation tick is 100 ms

// Scales screen pixels to HIMETRIC units (hundredths of a millimetre): 96 pixels become 2540, one
// inch.
int ToHimetric(int pixels) { return MulDiv(pixels, kHimetricPerInch, kScreenPixelsPerInch); }

}  // namespace

// ---- THTMLPicture -------------------------------------------------------------------------

THTMLPicture::THTMLPicture() = default;
THTMLPicture::~THTMLPicture() = default;

// Puts the animation back to its first frame. The -1 values mark the frame count as not yet
// counted and the tick and delay sums as not started. The zero screen size makes MaxWidth and
// MaxHeight fall back to the decoded size.
void THTMLPicture::ResetAnimation() {
  FFrame = 1;
  FFrameCount = -1;
  FNextCount = -1;
  FTimerCount = -1;
  FAnimMaxX = FAnimMaxY = 0;
  FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
}

void THTMLPicture::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<THTMLPicture*>(Source);
  // Taken before this picture is emptied: the source may be this picture itself.
  const bool sourceEmpty = !other || other->FIsEmpty;
  std::string data = other ? other->FDatastream : std::string();
  // The picture is emptied before anything is copied, so a failed decode leaves it empty rather
  // than half-copied.
  FIsEmpty = true;
  gpPicture.reset();
  ResetAnimation();
  if (!Source) {
    FDatastream.clear();
    return;
  }
  if (!other) return;
  FDatastream = std::move(data);
  // An empty source gives an empty copy; there is nothing to decode.
  if (sourceEmpty) return;
  FIsEmpty = false;
  // The copy is decoded from its own bytes at its reset first frame, not at the source's current
  // frame.
  DecodePicture();
  Changed();
}

// Only stores the bytes and marks them non-empty. Nothing is decoded until DecodePicture runs.
void THTMLPicture::SetData(const std::string& Data) {
  FDatastream = Data;
  FIsEmpty = false;
  // New data has its own frames: a count or frame of the old data would step the wrong way.
  ResetAnimation();
}

// Throws EInvalidGraphic on any failure. The old picture is dropped first, so after a throw
// gpPicture stays null. A GIF with no frames, and any data that is not a GIF, go to the decoder
// unchanged.
void THTMLPicture::DecodePicture() {
  gpPicture.reset();
  std::string block = FDatastream;
  if (IsGIF()) {
    TGifLayout layout = WalkGif(FDatastream);
    if (!layout.Valid) throw EInvalidGraphic("Could not load image. Invalid format");
    if (!layout.Frames.empty()) {
      // The decoder allocates the logical screen and the frames: sizes the data cannot fill
      // are refused, or cut to the frames, first.
      if (!LimitGifSizes(layout)) throw EInvalidGraphic("Could not load image. Invalid format");
      FAnimMaxX = layout.ScreenWidth;
      FAnimMaxY = layout.ScreenHeight;
      // Frames before the one asked for are left out: frame 0 or below leaves out none and
      // shows the first.
      const int shown = std::max(FFrame, 1);
      // For a frame number beyond the last frame, the frame position and size fields keep their
      // earlier values.
      if (shown <= static_cast<int>(layout.Frames.size())) {
        const TGifFrame& frame = layout.Frames[static_cast<size_t>(shown - 1)];
        FFrameXPos = frame.Left;
        FFrameYPos = frame.Top;
        FFrameXSize = frame.Width;
        FFrameYSize = frame.Height;
      }
      block = GifWithScreen(GifFromFrame(FDatastream, layout, shown), layout);
      if (block.empty()) throw EInvalidGraphic("Could not load image");
    }
  }
  if (block.empty()) throw EInvalidGraphic("Empty image stream created");
  auto picture = std::make_unique<TPicture>();
  // A library Exception from the decoder is turned into EInvalidGraphic, so callers see only one
  // error type.
  try {
    picture->LoadFromBytes(block);
  } catch (const Exception&) {
    throw EInvalidGraphic("Could not load image. Invalid format");
  }
  // A decoder that loads without error but yields no graphic, or an empty one, still counts as a
  // failure.
  if (!picture->Graphic() || picture->Graphic()->Empty()) throw EInvalidGraphic("Could not load image");
  gpPicture = std::move(picture);
}

// Fires Changed only after a successful decode. A throw from DecodePicture passes through to the
// caller, with the bytes already stored.
void THTMLPicture::LoadFromBytes(const std::string& Data) {
  SetData(Data);
  DecodePicture();
  Changed();
}

// Returns the bytes as they were loaded, all frames included, not the decoded picture.
std::string THTMLPicture::SaveToBytes() const { return FDatastream; }

// Any std::exception from reading or decoding is swallowed here, and the picture is left empty.
void THTMLPicture::LoadFromFile(const String& FileName) {
  try {
    SetData(ReadFileBytes(FileName));
    DecodePicture();
    Changed();
  } catch (const std::exception&) {
    FIsEmpty = true;
    gpPicture.reset();
  }
}

// Reads the whole stream from its start, whatever its position was.
void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  Stream->SetPosition(0);
  LoadFromBytes(Stream->ReadAll());
}

// Stores and decodes like LoadFromStream, but fires no Changed.
void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  Stream->SetPosition(0);
  SetData(Stream->ReadAll());
  DecodePicture();
}

// Writes the stored bytes, so saving and reloading keeps every GIF frame.
void THTMLPicture::SaveToStream(TStream* Stream) const {
  if (Stream) Stream->WriteString(FDatastream);
}

// A resource that cannot be found leaves the picture as it was.
void THTMLPicture::LoadFromResourceName(HINSTANCE Instance, const String& ResName) {
  String data;
  if (!FindRCDataResource(Instance, ResName, data)) return;
  TStringStream stream(data);
  LoadFromStream(&stream);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  String data;
  if (!FindRCDataResource(Instance, ResID, data)) return;
  TStringStream stream(data);
  LoadFromStream(&stream);
}

void THTMLPicture::LoadFromURL(const String& url) {
  const String upper = UpperCase(url);
  if (upper.rfind("RES://", 0) == 0) {
    FID = url;
    const String name = url.substr(6);
    if (!name.empty()) LoadFromResourceName(HInstance, name);
  } else if (upper.rfind("FILE://", 0) == 0) {
    FID = url;
    const String name = url.substr(7);
    if (!name.empty()) LoadFromFile(name);
  } else if (!FAsynch) {
    FURL = url;
    FID = url;
  } else if (!FThreadBusy) {
    // Remote pictures are not fetched: the picture stays empty, and later URLs are ignored.
    FURL = url;
    FThreadBusy = true;
  }
}

// Converts to HIMETRIC and back at FLogPixX, which gives pixels * FLogPixX / 96. A 96-pixel image
// at FLogPixX 120 is 120 wide.
int THTMLPicture::Width() const {
  return gpPicture ? MulDiv(ToHimetric(gpPicture->Width()), FLogPixX, kHimetricPerInch) : 0;
}

int THTMLPicture::Height() const {
  return gpPicture ? MulDiv(ToHimetric(gpPicture->Height()), FLogPixY, kHimetricPerInch) : 0;
}

// A decoded GIF reports its logical screen width, which can exceed the width of the frame cut
// shown. Any other picture reports its own width.
int THTMLPicture::MaxWidth() const {
  if (!gpPicture) return 0;
  return FAnimMaxX != 0 ? FAnimMaxX : Width();
}

int THTMLPicture::MaxHeight() const {
  if (!gpPicture) return 0;
  return FAnimMaxY != 0 ? FAnimMaxY : Height();
}

// Stretched pictures fill Rect. Others are drawn at their natural size from Rect's top-left and
// may spill past it or fall short of it.
void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty || !gpPicture || !ACanvas) return;
  TGraphic* graphic = gpPicture->Graphic();
  if (FStretched) {
    graphic->Draw(ACanvas, Rect);
    return;
  }
  // Its natural size on this canvas's device: larger in pixels on a printer than on screen.
  const int ppi = ACanvas->PixelsPerInch();
  // At 300 pixels per inch, a 96-pixel image becomes 300 device pixels wide.
  const int w = MulDiv(ToHimetric(graphic->Width()), ppi, kHimetricPerInch);
  const int h = MulDiv(ToHimetric(graphic->Height()), ppi, kHimetricPerInch);
  graphic->Draw(ACanvas, Bounds(Rect.Left, Rect.Top, w, h));
}

// Any data of five bytes or more that begins "GIF8" is taken for a GIF (and then counts its
// frames, none when it is cut short), not only data long enough to hold the GIF's header.
bool THTMLPicture::IsGIF() const { return FDatastream.size() >= 5 && FDatastream.compare(0, 4, "GIF8") == 0; }

// Counts the frames once and keeps the count until SetData resets FFrameCount to -1. Data that is
// not a GIF gives -1.
int THTMLPicture::FrameCount() {
  if (!IsGIF()) return -1;
  if (FFrameCount == -1) FFrameCount = static_cast<int>(WalkGif(FDatastream).Frames.size());
  return FFrameCount;
}

// Walks the whole GIF on every call. Frame numbers start at 1, and a number out of range gives -1.
int THTMLPicture::FrameDelayOf(int Frame) const {
  if (!IsGIF()) return -1;
  const TGifLayout layout = WalkGif(FDatastream);
  if (Frame < 1 || Frame > static_cast<int>(layout.Frames.size())) return -1;
  return layout.Frames[static_cast<size_t>(Frame - 1)].Delay;
}

// Decodes at once and then tells OnFrameChange. When the picture is empty only the frame number is
// stored.
void THTMLPicture::SetFrame(int Value) {
  FFrame = Value;
  if (FIsEmpty) return;
  DecodePicture();
  if (OnFrameChange) OnFrameChange(this);
}

// Wraps round: with 3 frames, frame 3 moves to frame 1. Only the number changes here, and the
// caller must decode.
void THTMLPicture::FrameNext() {
  const int count = FrameCount();
  if (count < 1) return;
  FFrame = FFrame >= count ? 1 : FFrame + 1;
}

// Wraps the other way: with 3 frames, frame 1 moves to frame 3.
void THTMLPicture::FramePrev() {
  const int count = FrameCount();
  if (count < 1) return;
  FFrame = FFrame <= 1 ? count : FFrame - 1;
}

// Called once per tick. It returns true only on the ticks that decoded a new frame. Still images
// and single-frame GIFs never step.
bool THTMLPicture::Step() {
  if (FIsEmpty || FrameCount() < 2) return false;
  bool changed = false;
  // Ticks times ten gives hundredths of a second, set against the summed delays. From the reset
  // values, the first call does nothing (-10 < -1) and the second moves to frame 2. Frame 2 with a
  // delay of 20 then makes FNextCount 19, so frame 3 follows at tick 2 (20 >= 19), 200 ms later.
  if (FTimerCount * kTickHundredths >= FNextCount) {
    FrameNext();
    DecodePicture();
    FNextCount += FrameDelayOf(FFrame);
    changed = true;
  }
  ++FTimerCount;
  return changed;
}

// ---- THTMLPictureCache --------------------------------------------------------------------

THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

// The list owns its pictures: each one is deleted as it leaves the list, so Clear and the
// destructor free all of them.
void THTMLPictureCache::Notify(void* Ptr, TListNotification Action) {
  if (Action == lnDeleted) delete static_cast<THTMLPicture*>(Ptr);
}

THTMLPicture* THTMLPictureCache::AddPicture() {
  auto* picture = new THTMLPicture();
  Add(picture);
  return picture;
}

// Matches IDs exactly, case included, and returns the first match or nullptr.
THTMLPicture* THTMLPictureCache::FindPicture(const String& ID) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->ID() == ID) return Items(i);
  return nullptr;
}

void THTMLPictureCache::ClearPictures() { Clear(); }

bool THTMLPictureCache::Animate() {
  bool any = false;
  // Step is called before the ||, so every picture steps even after an earlier one has reported a
  // change.
  for (int i = 0; i < Count(); ++i) any = Items(i)->Step() || any;
  return any;
}

// ---- Picture container --------------------------------------------------------------------

TPictureItem::TPictureItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(std::make_unique<THTMLPicture>()) {}

TPictureItem::~TPictureItem() = default;

// Another item's name, tag and picture are copied, and the picture is decoded anew. Any other
// source goes to the base class.
void TPictureItem::Assign(TPersistent* Source) {
  auto* item = dynamic_cast<TPictureItem*>(Source);
  if (!item) {
    TPersistent::Assign(Source);
    return;
  }
  FName = item->FName;
  FTag = item->FTag;
  FPicture->Assign(item->FPicture.get());
}

TPictureCollection::TPictureCollection(TComponent* AOwner)
    : TCollection(TCollection::FactoryOf<TPictureItem>()), FOwner(AOwner) {}

bool TPictureCollection::Animate() {
  bool any = false;
  // Steps every item's picture, like the cache, and reports whether any showed a new frame.
  for (int i = 0; i < Count(); ++i) any = Items(i)->Picture()->Step() || any;
  return any;
}

TPictureContainer::TPictureContainer(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TPictureCollection>(this)) {}

TPictureContainer::~TPictureContainer() = default;

String TPictureContainer::Version() const {
  constexpr Cardinal kVersion = 0x01000000;
  return IntToStr((kVersion >> 24) & 0xFF) + "." + IntToStr((kVersion >> 16) & 0xFF) + "." +
         IntToStr((kVersion >> 8) & 0xFF) + "." + IntToStr(kVersion & 0xFF);
}

// Compares names upper-cased, so case is ignored. Returns the first match's picture, or nullptr.
THTMLPicture* TPictureContainer::FindPicture(const String& Name) const {
  const String wanted = AnsiUpperCase(Name);
  for (int i = 0; i < FItems->Count(); ++i)
    if (AnsiUpperCase(FItems->Items(i)->Name()) == wanted) return FItems->Items(i)->Picture();
  return nullptr;
}
