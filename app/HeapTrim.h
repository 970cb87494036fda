// Gives the heap's free pages back to the system. Loading a level frees the scene before it (its
// objects, merged meshes and GPU copies: tens of MB), and while a level runs its draw-list
// rebuilds, the driver's shader builds and the game's own temporaries free a few MB more; the C
// library keeps what was freed for reuse, spread over its arenas, so without this the resident
// size creeps up level after level though the memory in use does not. The trims run on a thread
// of their own, so a frame never waits for one (unless it allocates from an arena being trimmed).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ah {

class HeapTrim {
  public:
    /// At start-up: large blocks (a level's merged meshes, vertex buffers, pictures, the driver's
    /// buffers) always get pages of their own, given back when freed. Otherwise the C library
    /// raises that size each time such a block is freed, and the next level's big blocks land in
    /// the heap among small ones, where their pages cannot go back.
    static void Configure();

    HeapTrim();
    ~HeapTrim();
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

    /// After each drawn frame, with the running scene (null without one): a trim once a new scene
    /// has settled. A scene is built before the one it replaces is freed, so consecutive scenes
    /// never share an address.
    void AfterFrame(const void* scene);

    /// Trims done so far and the longest one (milliseconds), for the memory benchmark.
    int Trims() const;
    double LongestMs() const;

  private:
    void Run();

    const void* scene_ = nullptr;
    int framesSinceChange_ = -1;  // -1: no scene change waiting
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false, stopping_ = false;
    int trims_ = 0;
    double longestMs_ = 0;
    std::thread thread_;
};

}  // namespace ah
