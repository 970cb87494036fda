// Turns SDL events into the device state of platform/input (keys, mouse, fingers, gamepad), as
// the windowed game runs. Screen points are in pixels with the origin at the bottom left.
#pragma once

union SDL_Event;
struct _SDL_GameController;

namespace ah {

class SdlInputBridge {
  public:
    SdlInputBridge();
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    /// Window size in pixels, for flipping y and scaling finger positions.
    void SetWindowSize(int width, int height);
    /// Apply one event; returns false for events it does not handle.
    bool Handle(const SDL_Event& e);

  private:
    void OpenFirstPad();
    _SDL_GameController* pad_ = nullptr;
    int width_ = 1, height_ = 1;
    int mouseButtons_ = 0;
};

}  // namespace ah
