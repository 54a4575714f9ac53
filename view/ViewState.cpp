#include "view/ViewState.h"

#include "settings/DisplayKeys.h"

ViewState ViewState::FromSettings(const Settings& settings) {
    ViewState view;
    view.colours = LoadColourTable(settings);
    LoadDisplayOptions(settings, view.options);
    return view;
}

ColourKey ViewState::stageColourKey(int stage) const {
    const int slot = ((10 - int(rotation % 5) - stage) % 5 + 5) % 5;
    return ColourKey(int(ColourKey::Stage1) + slot);
}
