#include "cli/Picture.h"

#include <iostream>

#include "settings/AtomicFile.h"
#include "settings/Settings.h"
#include "sim/Simulator.h"

int WriteDatapathPicture(Simulator& simulator, const PictureRequest& request) {
    ViewState& view = simulator.view();
    const ViewState settings = ViewState::FromSettings(Settings(Settings::FileName));
    view.colours = settings.colours;
    view.options = settings.options;
    if (request.all) view.options.highlightSingleInstruction = false;
    simulator.SelectInstruction(request.selectAddress, true);
    simulator.RefreshColours();

    std::string bytes, error;
    if (!RenderPicture(simulator, request.format, request.scale, bytes, error)) {
        std::cerr << "corvane-run: cannot draw the picture: " << error << "\n";
        return 1;
    }
    std::string reason;
    if (!WriteFileAtomically(request.path, bytes, &reason)) {
        std::cerr << "corvane-run: cannot write '" << request.path << "': " << reason << "\n";
        return 1;
    }
    return 0;
}
