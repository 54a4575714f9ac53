#include "view/ViewState.h"

ViewState ViewState::FromSettings(const Settings& settings) {
    ViewState view;
    view.colours = ColourTable::FromSettings(settings);
    view.options.LoadFromSettings(settings);
    return view;
}

ColourKey ViewState::stageColourKey(int stage) const {
    const int slot = ((10 - int(rotation % 5) - stage) % 5 + 5) % 5;
    return ColourKey(int(ColourKey::Stage1) + slot);
}
