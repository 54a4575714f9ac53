// The layout kept in the preference files. corvane.conf has three layout entries and keeps
// them as older Corvanes read them, so the hazard detection layout is kept there as Data
// Forwarding, the layout it extends, with a record in corvane-view.conf that tells them apart.
#pragma once

#include "model/Types.h"

class Settings;
class ViewSettings;

// The layout the two files choose: corvane.conf's, or the hazard detection layout when
// corvane.conf says Data Forwarding and corvane-view.conf holds the record. A record beside
// another layout is stale (corvane.conf was edited by hand or by an older Corvane) and ignored.
LayoutKind ChosenLayout(const Settings& settings, const ViewSettings& view);

// Writes kind into both; true when corvane-view.conf changed and needs saving too.
bool RecordLayout(LayoutKind kind, Settings& settings, ViewSettings& view);
