#pragma once
// Paints the panel background from the layout: the face the controls sit
// on, with every section, title, label, scale, window and socket plate.
#include <cairo.h>

#include "PanelLayout.h"

namespace skingen {

cairo_surface_t* paintPanel(const PanelLayout& layout);

}  // namespace skingen
