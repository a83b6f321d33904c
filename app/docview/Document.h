#pragma once

#include "app/docview/CommandTarget.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class DocumentTemplate;
class View;

// The data of one window, shown by its views. Derived documents add their
// commands with the CommandTarget calls and tell their views about changes
// with update hints.
class Document : public CommandTarget
{
public:
    Document();
    // Views that outlive the document are left without one.
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const std::vector<View*>& GetViews() const { return views; }
    void AddView(View& view);
    void RemoveView(View& view);

    // Every view but the sender gets OnUpdate with the hint. A view may add
    // or remove views, or close the window, while it is told.
    void UpdateAllViews(int hint, View* sender = nullptr);

    const std::string& GetTitle() const { return title; }
    // The frames of the views show the new title.
    virtual void SetTitle(const std::string& newTitle);

    const std::filesystem::path& GetPathName() const { return pathName; }
    // Remembers the file the document was read from and, when asked, enters
    // it in the template's recent files.
    virtual void SetPathName(const std::filesystem::path& path, bool addToRecentFiles = true);

    // A fresh, empty document: the contents are deleted. False refuses.
    virtual bool OnNewDocument();
    // Reads a file; this base reads none and refuses.
    virtual bool OnOpenDocument(const std::filesystem::path& path);
    // The window closes: the contents are deleted.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}

    DocumentTemplate* GetTemplate() const { return documentTemplate; }

private:
    friend class DocumentTemplate;

    DocumentTemplate* documentTemplate = nullptr;
    std::vector<View*> views;
    std::string title;
    std::filesystem::path pathName;
    // Lets UpdateAllViews notice that a view destroyed the document.
    std::shared_ptr<bool> alive;
};
