// The widescreen setting: 16:9 instead of 4:3 while the GPU renderer is in use.
#pragma once

// 1 when the setting is on and the GPU renderer draws; reads the setting on first use
// (KVORAN_WIDESCREEN, else the `widescreen` file in the data folder; missing means on).
int widescreen_enabled();
// F2: flips the setting and saves it.
void widescreen_toggle();
// The setting itself, whatever the renderer.
int widescreen_setting();
