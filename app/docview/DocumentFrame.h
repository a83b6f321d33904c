#pragma once

#include "app/docview/CommandRoute.h"
#include "app/docview/CommandTarget.h"

#include <memory>
#include <string>

class Document;
class View;

// The top-level window of one document and its view: it holds the document
// and routes the window's commands through the view, the document, itself
// and the application.
class DocumentFrame : public CommandTarget
{
public:
    DocumentFrame() = default;
    ~DocumentFrame() override;
    DocumentFrame(const DocumentFrame&) = delete;
    DocumentFrame& operator=(const DocumentFrame&) = delete;

    Document* GetActiveDocument() const { return document.get(); }
    View* GetActiveView() const { return view; }
    CommandRoute GetCommandRoute() const;

    // The caption for a document title: the title and the program's name, or
    // the name alone for a document without title.
    static std::string ComposeTitle(const std::string& documentTitle);

    // The window shows the document's new title.
    virtual void OnDocumentTitleChanged(const std::string& documentTitle) = 0;
    virtual void ShowFrame() = 0;
    // Closes the window without asking; it goes away once the event loop
    // regains control.
    virtual void DestroyFrame() = 0;

private:
    friend class DocumentTemplate;
    friend class View;

    void Attach(std::shared_ptr<Document> frameDocument, View* frameView, const CommandTarget* applicationTarget);

    std::shared_ptr<Document> document;
    View* view = nullptr;
    const CommandTarget* application = nullptr;
};
