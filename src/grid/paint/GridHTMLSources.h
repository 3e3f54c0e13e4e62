// The grid's image list, picture container and image cache as the HTML engine asks for them,
// for every place that renders or measures a cell's HTML text: what a painted cell shows, a
// measured cell makes room for.
#pragma once

#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLEnginePictures.h"

class TRivErodovOzar;

class TGridHTMLSources {
 public:
  explicit TGridHTMLSources(TRivErodovOzar& Grid);
  // Sets the engine's images, pictures and window on Params.
  void Apply(THTMLRenderParams& Params);

 private:
  TImageListHTMLImages FImages;
  THTMLContainerPictures FContainer;
  THTMLCachePictures FCache;
  HWND FWindow;
};
