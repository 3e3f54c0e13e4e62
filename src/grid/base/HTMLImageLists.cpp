// The class library's image lists as the HTML engine draws their images (<IMG SRC="IDX:n">).
#include "classlib/ImgList.h"
#include "grid/base/HTMLEngine.h"

int TImageListHTMLImages::Count() { return FImages != nullptr ? FImages->Count() : 0; }
int TImageListHTMLImages::Width() { return FImages != nullptr ? FImages->Width() : 0; }
int TImageListHTMLImages::Height() { return FImages != nullptr ? FImages->Height() : 0; }

void TImageListHTMLImages::Draw(TCanvas* Canvas, int X, int Y, int Index) {
  if (FImages != nullptr) FImages->Draw(Canvas, X, Y, Index);
}

void TImageListHTMLImages::GetBitmap(int Index, TBitmap* Bitmap) {
  if (FImages != nullptr) FImages->GetBitmap(Index, Bitmap);
}
