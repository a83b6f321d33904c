#pragma once

#include "gl/GLRenderer.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"

// A renderer that a display also installs as its mouse and key listener.
class GLInteractiveRenderer : public GLRenderer, public MouseListener, public KeyListener
{
};
