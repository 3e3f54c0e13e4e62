// Stored picture bytes of a workbook into a picture the program can show.
#pragma once

#include "classlib/Picture.h"
#include "classlib/Streams.h"
#include "xls/vavUExcelAdapter.h"

// JPEG bytes (decoded at best quality) and BMP bytes are loaded from the stream's position into
// Picture and Handled is set; any other type leaves Picture as it was and clears Handled.
void PictureFromXlsImage(TStream* Stream, TXlsImgTypes ImageType, TPicture* Picture, bool& Handled);

// The width and height an image's header declares, read without decoding it (JPEG, PNG, BMP);
// false when the bytes declare none.
bool DeclaredImageSize(const std::string& Bytes, Int64& Width, Int64& Height);
