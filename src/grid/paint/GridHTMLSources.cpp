/*
 * Captures the grid's image list, picture container, image cache and window handle (null before a
 * handle exists), and Apply points a render-parameter set at these members.
 */
#include "grid/paint/GridHTMLSources.h"

#include "grid/model/RivErodovOzar.h"

TGridHTMLSources::TGridHTMLSources(TRivErodovOzar& Grid)
    : FImages(Grid.GetGridImages()),
      FContainer(Grid.Container()),
      FCache(Grid.ImageCache()),
      FWindow(Grid.HandleAllocated() ? Grid.Handle() : nullptr) {}

void TGridHTMLSources::Apply(THTMLRenderParams& Params) {
  Params.Images = &FImages;
  Params.PictureContainer = &FContainer;
  Params.PictureCache = &FCache;
  Params.Window = FWindow;
}
