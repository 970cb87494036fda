// Root of a UI tree: scales its widgets from the reference resolution to the screen and fixes
// which canvas draws (and takes taps) on top. Only canvases without a canvas above them count.
#pragma once

#include "platform/engine/Core.h"

namespace ah {

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};  // the resolution the layout was made for
    float matchWidthOrHeight = 0.5f;       // 0: scale by width, 1: by height, between: blend (log)
    int sortingOrder = 0;                  // higher draws and hit-tests on top

    /// Screen pixels per canvas unit for the current screen size (Ui::ScreenSize).
    float ScaleFactor() const;
    /// Size of the whole canvas in canvas units (the screen divided by the scale factor).
    Vec2 CanvasSize() const;
    /// The root canvas this object belongs to (itself when it is one), or nullptr.
    static Canvas* RootOf(const SceneObject& o);

    static void Reflect(TypeBuilder<Canvas>& t);
};

}  // namespace ah
