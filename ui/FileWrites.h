// Files the user names (a picture, a program) written without holding up the window: a pipe
// or a device may take the bytes slowly or never. Each write runs WriteFileAtomically on a
// thread of its own; one that is not done at once shows a small window with Cancel, and a
// reader that takes nothing for StallSeconds ends it with a reason.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>

#include <wx/string.h>

class wxWindow;

class FileWrites {
public:
    static constexpr int QuickMilliseconds = 250;
    static constexpr int StallSeconds = 30;

    explicit FileWrites(wxWindow& parent);
    // Stops what is still being written and waits for it (a tenth of a second at most).
    ~FileWrites();
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // Called on the window's thread once the write has ended, not at all when the user cancelled it:
    // whether the file was written, and the reason when not.
    using Done = std::function<void(bool written, const std::string& reason)>;
    // Writes bytes to the file at path (as the system names it; shown is how the user sees
    // it); what names them in the progress window ("the picture"). A write done within
    // QuickMilliseconds calls done before this returns.
    void Write(std::string path, const wxString& shown, std::string bytes, const wxString& what, Done done);

    // Writes not yet ended.
    size_t pending() const { return jobs.size(); }
    // The progress window of the oldest pending write, once it shows; null otherwise.
    wxWindow* progressWindow() const;

    // How long a reader may take nothing; the tests shorten it.
    int stallMilliseconds = StallSeconds * 1000;

private:
    struct Job;
    void Finish(Job* job);

    wxWindow& parent;
    std::list<std::unique_ptr<Job>> jobs;
};
