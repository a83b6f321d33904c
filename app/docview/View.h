#pragma once

#include "app/docview/CommandTarget.h"

class Document;
class DocumentFrame;

// What one window shows of its document. The window-system part of a view
// derives from its toolkit's window class as well.
class View : public CommandTarget
{
public:
    View() = default;
    // Leaves its document and its frame.
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Null before the view is attached, and after its document is gone.
    Document* GetDocument() const { return document; }
    DocumentFrame* GetFrame() const { return frame; }

    // Once, when the window is first shown: an update without hint.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // The document changed; the hint says how (0: anything).
    virtual void OnUpdate(View* sender, int hint);

private:
    friend class Document;
    friend class DocumentFrame;

    Document* document = nullptr;
    DocumentFrame* frame = nullptr;
};
