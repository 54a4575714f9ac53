/*
 * Writes files on worker threads so that a slow target does not hold up the window. Write starts a
 * job and waits up to QuickMilliseconds; if the worker has not ended by then, a progress window
 * with a Cancel button opens and a timer polls. Both ways lead to Finish, which joins the thread,
 * takes the job out of jobs and then reports through done. Until then jobs owns the Job, which the
 * worker, the timer and the button reach through a raw pointer.
 */
#include "ui/FileWrites.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "settings/AtomicFile.h"

struct FileWrites::Job {
    std::string path, bytes;
    Done done;
    // Atomic because the window's thread sets it while the worker may be reading it. The plain
    // cancelled belongs to the window's thread alone and makes Finish leave done uncalled.
    std::atomic<bool> cancel{false};
    bool cancelled = false;
    bool finishing = false;
    // Set by the worker before it ends; read once it has.
    bool written = false;
    std::string reason;
    // Lets the window's thread ask with a time limit whether the worker is through, which a
    // thread's join cannot do.
    std::future<void> ended;
    std::thread worker;
    wxDialog* window = nullptr;
    wxTimer timer;
};

namespace {
constexpr int PollMilliseconds = 100;
}

FileWrites::FileWrites(wxWindow& parent) : parent(parent) {}

FileWrites::~FileWrites() {
    for (auto& job : jobs) {
        job->timer.Stop();
        // Raised before the join, so that a write still under way is told to stop before it is
        // waited for. The jobs ended here do not call done.
        job->cancel = true;
        job->worker.join();
        if (job->window) job->window->Destroy();
    }
}

wxWindow* FileWrites::progressWindow() const { return jobs.empty() ? nullptr : jobs.front()->window; }

void FileWrites::Write(std::string path, const wxString& shown, std::string bytes, const wxString& what, Done done) {
    auto owned = std::make_unique<Job>();
    Job* job = owned.get();
    job->path = std::move(path);
    job->bytes = std::move(bytes);
    job->done = std::move(done);
    std::promise<void> ending;
    job->ended = ending.get_future();
    const WriteLimits limits{&job->cancel, stallMilliseconds};
    job->worker = std::thread([job, limits, ending = std::move(ending)]() mutable {
        job->written = WriteFileAtomically(job->path, job->bytes, &job->reason, limits);
        // Comes after written and reason are set, so both are complete once ended is ready.
        ending.set_value();
    });
    jobs.push_back(std::move(owned));

    // A file on a disk is written by now: the caller goes on as after a plain write.
    if (job->ended.wait_for(std::chrono::milliseconds(QuickMilliseconds)) == std::future_status::ready) {
        Finish(job);
        return;
    }
    // Not modal: the window stays usable while a reader takes its time.
    job->window =
        new wxDialog(&parent, wxID_ANY, "Corvane", wxDefaultPosition, wxDefaultSize, wxCAPTION, "writeProgress");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(job->window, wxID_ANY, "Writing " + what + " to " + shown + " ..."), 0, wxALL, 12);
    auto* cancel = new wxButton(job->window, wxID_CANCEL, "Cancel");
    sizer->Add(cancel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    job->window->SetSizerAndFit(sizer);
    cancel->Bind(wxEVT_BUTTON, [job](wxCommandEvent&) {
        job->cancelled = true;
        job->cancel = true;
    });
    job->window->Bind(wxEVT_CLOSE_WINDOW, [job](wxCloseEvent&) {
        job->cancelled = true;
        job->cancel = true;
    });
    job->window->CentreOnParent();
    job->window->Show();
    job->timer.Bind(wxEVT_TIMER, [this, job](wxTimerEvent&) {
        // A wait of zero only asks. The finishing flag keeps a further timer event from queuing
        // Finish twice for one job.
        if (job->finishing || job->ended.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        job->finishing = true;
        job->timer.Stop();
        // Not from inside the handler of the timer that goes with the job.
        parent.CallAfter([this, job] { Finish(job); });
    });
    job->timer.Start(PollMilliseconds);
}

void FileWrites::Finish(Job* job) {
    job->timer.Stop();
    job->worker.join();
    if (job->window) job->window->Destroy();
    // Keeps the job alive after it leaves jobs, so that done and reason remain valid during the
    // call.
    std::unique_ptr<Job> ended;
    for (auto it = jobs.begin(); it != jobs.end(); ++it)
        if (it->get() == job) {
            ended = std::move(*it);
            jobs.erase(it);
            break;
        }
    // Last, as done may start another write.
    if (ended && !ended->cancelled && ended->done) ended->done(ended->written, ended->reason);
}
