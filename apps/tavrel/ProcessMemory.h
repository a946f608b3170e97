#pragma once

namespace tavrel {

// Makes every large block (pictures, textures) a mapping of its own from now on, handed
// back to the system the moment it is freed, instead of space the heaps keep.
//
// glibc raises its mapping threshold whenever such a block is freed, so later ones come
// from the heaps (one per decoding thread), where freed space stays with the process: a
// whole clear in the window held some 70 MB of freed pictures beside 140 MB in use. The
// window sets the threshold fixed; headless runs keep glibc's own, which suits their
// screenshots: each one's buffers are reused rather than mapped and faulted in afresh.
void handLargeBlocksBackWhenFreed();

}  // namespace tavrel
