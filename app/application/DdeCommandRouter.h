#pragma once

#include <deque>
#include <string>

// What a shell command can reach of the application.
class DdeCommandTarget
{
public:
    virtual ~DdeCommandTarget() = default;
    // A main window that exists and takes input (no modal dialog is up).
    virtual bool HasUsableMainWindow() = 0;
    virtual void OpenUrl(const std::u16string& url) = 0;
    // The bracketed commands of the document type; false when not understood.
    virtual bool ExecuteShellCommand(const std::u16string& command) = 0;
};

// Sorts the shell's commands by their text and holds those that arrive
// while no main window can take them, oldest first, for one replay at the
// end of start-up.
class DdeCommandRouter
{
public:
    explicit DdeCommandRouter(DdeCommandTarget& target) : target(target) {}

    // True when the command was taken (run or queued).
    bool OnDDECommand(const std::u16string& command);
    void ReplayQueuedDdeCommands();
    const std::deque<std::u16string>& QueuedCommands() const { return queued; }

private:
    DdeCommandTarget& target;
    std::deque<std::u16string> queued;
};

// The command that opens a document: [open("<file>")].
std::u16string OpenDocumentCommand(const std::u16string& file);
// The file of such a command; empty when the command is another.
std::u16string OpenDocumentCommandFile(const std::u16string& command);
