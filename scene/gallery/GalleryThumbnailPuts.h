#pragma once

// The gallery cells' count of puts into the process's gallery thumbnail
// cache: the cache is trimmed on every eleventh put rather than on each.

// Counts one put; true when this put is the one that trims.
bool CountGalleryThumbnailPut();

// Back to no puts, for tests.
void ResetGalleryThumbnailPuts();
