#pragma once

#include <memory>

// What a tab strip tells the owner of its tabs. tabData is the object the
// owner gave with the tab, or null where the index has no tab.
class TabControlListener
{
public:
    TabControlListener() = default;
    // A copy is a listener of its own, with a lifetime of its own.
    TabControlListener(const TabControlListener&) : TabControlListener() {}
    TabControlListener& operator=(const TabControlListener&) { return *this; }
    virtual ~TabControlListener() = default;

    virtual void TabDeactivated(int index, void* tabData) = 0;
    virtual void TabSelected(int index, void* tabData) = 0;
    // The owner deletes its object for the tab here.
    virtual void TabClosed(int index, void* tabData) = 0;

    // Expires when the listener is destroyed, so that a strip that outlives
    // its listener calls it no more.
    std::weak_ptr<char> GetLifetime() const { return lifetime; }

private:
    std::shared_ptr<char> lifetime = std::make_shared<char>();
};
