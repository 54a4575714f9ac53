/*
 * Builds a view from the settings; its text scale stays 1.
 */
#include "view/ViewState.h"

#include "view/DisplayKeys.h"

ViewState ViewState::FromSettings(const Settings& settings) {
    ViewState view;
    view.colours = LoadColourTable(settings);
    LoadDisplayOptions(settings, view.options);
    return view;
}
