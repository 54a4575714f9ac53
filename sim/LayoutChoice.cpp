/*
 * Turns the layout entries of the two preference files into one layout and back; reading falls to
 * Simple when no entry is set, and writing sets all three entries together so a previous choice
 * cannot linger.
 */
#include "sim/LayoutChoice.h"

#include "settings/Settings.h"
#include "settings/ViewSettings.h"

LayoutKind ChosenLayout(const Settings& settings, const ViewSettings& view) {
    // The order the window has always checked them in, for a file with more than one set.
    if (settings.GetBool(setting::ShowSimpleLayout)) return LayoutKind::Simple;
    if (settings.GetBool(setting::ShowPipelineLayout)) return LayoutKind::Pipelined;
    if (settings.GetBool(setting::ShowForwardingLayout))
        return view.hazardLayout ? LayoutKind::Hazard : LayoutKind::Forwarding;
    return LayoutKind::Simple;
}

bool RecordLayout(LayoutKind kind, Settings& settings, ViewSettings& view) {
    settings.SetBool(setting::ShowSimpleLayout, kind == LayoutKind::Simple);
    settings.SetBool(setting::ShowPipelineLayout, kind == LayoutKind::Pipelined);
    settings.SetBool(setting::ShowForwardingLayout, hasForwarding(kind));
    const bool hazard = kind == LayoutKind::Hazard;
    // Compared before the overwrite, or the change could no longer be seen.
    const bool changed = view.hazardLayout != hazard;
    view.hazardLayout = hazard;
    return changed;
}
