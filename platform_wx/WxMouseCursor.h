#pragma once

#include "platform/MouseCursor.h"

// Sets wx's global cursor, which every window of the program shows.
class WxMouseCursor : public MouseCursor
{
public:
    void Set(CursorShape shape) override;
};
