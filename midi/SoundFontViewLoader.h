#pragma once

#include <fluidsynth.h>

// FluidSynth's own soundfont loader, reading names made by SoundFontView::EncodeName through a SoundFontView. Plain
// paths it leaves to the loader FluidSynth has by itself.
fluid_sfloader_t* NewSoundFontViewLoader(fluid_settings_t* settings);
