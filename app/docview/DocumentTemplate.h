#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class CommandTarget;
class Document;
class DocumentFrame;
class RecentFileList;
class View;

// Makes the windows of one kind of document: for each, a document, a frame
// and the frame's view, wired so that the frame routes its commands through
// the view, the document, itself and the application.
class DocumentTemplate
{
public:
    using DocumentMaker = std::function<std::shared_ptr<Document>()>;
    // A new, hidden frame, owned by the window system.
    using FrameMaker = std::function<DocumentFrame*()>;
    // The view inside a new frame, owned by the frame's window.
    using ViewMaker = std::function<View*(DocumentFrame& frame)>;

    // The application (the last command target of every window) and the
    // recent files must outlive the template; either may be null.
    DocumentTemplate(DocumentMaker makeDocument, FrameMaker makeFrame, ViewMaker makeView,
                     const CommandTarget* application, RecentFileList* recentFiles);

    std::shared_ptr<Document> CreateNewDocument();
    // The frame holds the document from then on. Null, with nothing left
    // behind, when the frame or its view cannot be made.
    DocumentFrame* CreateNewFrame(std::shared_ptr<Document> document);
    // The view's first update, the caption, and the frame shown when asked.
    void InitialUpdateFrame(DocumentFrame& frame, bool makeVisible);

    // A new window whose document reads the file, which then counts as
    // recently used. Null when the window cannot be made or the document
    // refuses the file; that window is destroyed.
    Document* OpenDocumentFile(const std::filesystem::path& path);

    RecentFileList* GetRecentFiles() const { return recentFiles; }

private:
    DocumentMaker makeDocument;
    FrameMaker makeFrame;
    ViewMaker makeView;
    const CommandTarget* application;
    RecentFileList* recentFiles;
};
