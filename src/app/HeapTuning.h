#pragma once
// How the C library's allocator hands memory back, set once at start-up before anything allocates much.

namespace vantrel {

// Blocks of 1 MB and more (the map's frame images of several MB each, made and dropped as the map
// redraws, and the browser engine's large buffers) live in mappings of their own, returned to the
// system when freed. The allocator's default threshold moves up to the largest block freed so far, after
// which such blocks are carved from the heap and the holes they leave stay with the process.
void KeepLargeBlocksOutOfTheHeap();

// Hands the free pages inside the heaps back to the system (the allocator only gives back the free end
// of a heap by itself). Run now and then from the event loop.
void ReturnFreedHeap();

} // namespace vantrel
