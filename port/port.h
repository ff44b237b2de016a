// The port features: the high-resolution font, the training mode with its options overlay,
// widescreen, the character-select, clash and revival hooks, the unlock-all switch and the guest
// heap's freed-block poisoning. Guest functions call its hooks; the display asks it for the
// overlay, the options keys and widescreen; what the units below ask of it it registers with
// them at start-up.
#pragma once

// Registers the per-frame hook of every vertical blank, the fatal dump's freed-block report, the
// text redraw of newly registered textures and the battle state of primitive assembly. Start-up
// calls it once; tests call it for what they run; a second call changes nothing.
void port_connect();
