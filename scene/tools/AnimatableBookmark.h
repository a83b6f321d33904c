#pragma once

class Bookmark;

// Whether going to the bookmark can be shown as a transition: it carries the
// view angle, zoom, clipping planes, thresholds or seed, or section planes
// with a placed position for the first or the third axis. Anything else is
// applied at once.
bool IsAnimatableBookmark(const Bookmark& bookmark);
