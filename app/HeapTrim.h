// Gives the heap's free pages back to the system once a new scene has settled. Loading a level
// frees the scene before it (its objects, merged meshes and GPU copies: tens of MB); the C library
// keeps freed memory for reuse, spread over its arenas, so without this the resident size creeps up
// level after level though the memory in use does not.
#pragma once

namespace ah {

class HeapTrim {
  public:
    /// At start-up: large blocks (a level's merged meshes, vertex buffers, pictures) always get
    /// pages of their own, given back when freed. Otherwise the C library raises that size each
    /// time such a block is freed, and the next level's big blocks land in the heap among small
    /// ones, where their pages cannot go back.
    static void Configure();
    /// After each drawn frame, with the running scene (null without one). A scene is built before
    /// the one it replaces is freed, so consecutive scenes never share an address.
    void AfterFrame(const void* scene);

  private:
    const void* scene_ = nullptr;
    int framesSinceChange_ = -1;  // -1: nothing to trim
};

}  // namespace ah
