#pragma once

#include "scene/controls/TabControlListener.h"

// A tab strip owner that keeps nothing.
class IgnoringTabListener : public TabControlListener
{
public:
    void TabDeactivated(int, void*) override {}
    void TabSelected(int, void*) override {}
    void TabClosed(int, void*) override {}
};
