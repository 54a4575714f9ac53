/*
 * Applies stored display settings to a simulator, renders it and delivers the bytes.
 * WriteDatapathPicture runs these stages in order, with the whole picture held in memory before
 * the write begins. A failed rendering therefore returns before the target is touched.
 */
#include "cli/Picture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "cli/Output.h"
#include "settings/AtomicFile.h"
#include "settings/Settings.h"
#include "sim/Simulator.h"

bool IsStandardOutput(const std::string& path) {
    if (path == "-") return true;
    struct stat named {
    }, output{};
    // Equal device and inode numbers mean the same file under another name, so with output
    // redirected to a.svg the path a.svg counts too. A path that cannot be looked up, such as a
    // file not yet created, does not.
    return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
}

void TakePictureView(Simulator& simulator, bool all, uint64_t selectAddress) {
    ViewState& view = simulator.view();
    const Settings stored(Settings::FileName);
    if (!stored.loadProblem().empty()) std::cerr << "corvane-run: " << stored.loadProblem() << "\n";
    const ViewState settings = ViewState::FromSettings(stored);
    // Just these two parts of the view are replaced; showValues, set by the caller, stays as it
    // was.
    view.colours = settings.colours;
    view.options = settings.options;
    if (all) view.options.highlightSingleInstruction = false;
    simulator.SelectInstruction(selectAddress, true);
    simulator.RefreshColours();
}

int WritePictureFile(const std::string& path, const std::string& bytes, Output& out) {
    if (IsStandardOutput(path)) return out.Write(bytes) && out.Flush() ? 0 : ReportOutputFailure(out);
    std::string reason;
    if (!WriteFileAtomically(path, bytes, &reason)) {
        std::cerr << "corvane-run: cannot write '" << path << "': " << reason << "\n";
        return 1;
    }
    return 0;
}

int WriteDatapathPicture(Simulator& simulator, const PictureRequest& request, Output& out) {
    TakePictureView(simulator, request.all, request.selectAddress);
    std::string bytes, error;
    if (!RenderPicture(simulator, request.format, request.scale, bytes, error)) {
        std::cerr << "corvane-run: cannot draw the picture: " << error << "\n";
        return 1;
    }
    return WritePictureFile(request.path, bytes, out);
}
