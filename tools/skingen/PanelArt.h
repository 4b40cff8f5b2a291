#pragma once
// Paints the panel background from the layout: the face the controls sit
// on, with every section, title, label, scale, window and socket plate.
#include <cairo.h>

#include "PanelLayout.h"

namespace skingen {

// The picture is the BACKGROUND element's size: past the designed panel it
// carries the colour of the panel's last column and row.
cairo_surface_t* paintPanel(const PanelLayout& layout);

}  // namespace skingen
