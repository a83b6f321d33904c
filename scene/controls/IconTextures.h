#pragma once

#include "gl/GLTexture.h"

// The icons of the buttons drawn over the OpenGL view, as textures.

// Re-creates the texture at the icon's size with its pixels (see
// RenderIconImage for what invert does). False, with the texture left as it
// was, when there is no such icon.
bool LoadIconTexture(int iconId, GLTexture* texture, bool invert);

// Turns a loaded grey or white icon into its lighter hover look, in place.
void BrightenTexture(GLTexture* texture);

// One loader per icon. The colour icons keep their colours; the others are
// white glyphs. The hover loaders give the lighter look of the same icon.
bool LoadCloseIconTexture(GLTexture* texture);
void LoadCloseIconHoverTexture(GLTexture* texture);
bool LoadExpandIconTexture(GLTexture* texture);
void LoadExpandIconHoverTexture(GLTexture* texture);
bool LoadGreyBrainIconTexture(GLTexture* texture);
bool LoadColoredBrainIconTexture(GLTexture* texture);
bool LoadTexturedSquareIconTexture(GLTexture* texture);
bool LoadMagnifierIconTexture(GLTexture* texture);
bool LoadFirstPageIconTexture(GLTexture* texture);
bool LoadPreviousPageIconTexture(GLTexture* texture);
bool LoadNextPageIconTexture(GLTexture* texture);
bool LoadLastPageIconTexture(GLTexture* texture);
bool LoadPauseIconTexture(GLTexture* texture);
bool LoadBoxedArrowIconTexture(GLTexture* texture);
bool LoadBoxedBarIconTexture(GLTexture* texture);
