// The zoom steps are the core's, so the page zooms in the same steps as the window.
#pragma once

#include "view/ViewZoom.h"
