// Stored picture bytes of a workbook into a picture the program can show.
#pragma once

#include "classlib/Jpeg.h"
#include "classlib/Picture.h"
#include "classlib/Streams.h"
#include "xls/vavUExcelAdapter.h"

// JPEG bytes (decoded at best quality) and BMP bytes are loaded from the stream's position into
// Picture and Handled is set; any other type leaves Picture as it was and clears Handled. A JPEG
// shown much smaller than it is stored may be decoded at a half, a quarter or an eighth of its
// size (Scale), which costs a fraction of the full decoding.
void PictureFromXlsImage(TStream* Stream, TXlsImgTypes ImageType, TPicture* Picture, bool& Handled,
                         TJPEGScale Scale = jsFullSize);

// The largest of those scales at which a JPEG stored at Width x Height still has at least
// ShownWidth x ShownHeight pixels.
TJPEGScale JpegScaleFor(Int64 Width, Int64 Height, Int64 ShownWidth, Int64 ShownHeight);

// The width and height an image's header declares, read without decoding it (JPEG, PNG, BMP);
// false when the bytes declare none.
bool DeclaredImageSize(const std::string& Bytes, Int64& Width, Int64& Height);
