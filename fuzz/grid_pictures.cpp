// Pictures of the grid foundation from bytes: a cell text's picture (every frame of an animated
// GIF stepped through and drawn) and a file picture drawn into a cell.
#include <unistd.h>

#include <string>

#include "FuzzTarget.h"
#include "GridFuzzing.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "grid/base/PictureContainer.h"
#include "grid/base/RivObjLists.h"

ZORVAN_FUZZ_TARGET(Data, Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  TBitmap target(24, 24);
  THTMLPicture picture;
  try {
    picture.LoadFromBytes(bytes);
    if (!picture.Empty()) {
      picture.Draw(target.Canvas(), Rect(0, 0, 24, 24));
      const int frames = picture.FrameCount();
      for (int i = 0; i < frames && i < 64; ++i) {
        picture.FrameNext();
        picture.FrameDelayOf(picture.Frame());
        picture.Draw(target.Canvas(), Rect(0, 0, 24, 24));
      }
      picture.Step();
    }
  } catch (const Exception&) {
  }
  const std::string path = gridfuzz::TempFile("picture");
  gridfuzz::WriteFile(path, bytes);
  TFilePicture file;
  try {
    file.SetFilename(path);
    file.DrawPicture(target.Canvas(), Rect(0, 0, 24, 24));
  } catch (const Exception&) {
  }
  unlink(path.c_str());
}
