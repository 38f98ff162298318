/*
 * Gives FluidSynth's default soundfont loader file callbacks that work on a SoundFontView: the
 * pointer OpenView returns is the handle the read, seek and tell callbacks get back, until
 * CloseView deletes it.
 */
#include "midi/SoundFontViewLoader.h"

#include "midi/SoundFontView.h"

namespace {

SoundFontView& View(void* handle)
{
    return *static_cast<SoundFontView*>(handle);
}

void* OpenView(const char* name)
{
    std::string path;
    std::set<PresetId> presets;
    if (!SoundFontView::DecodeName(name, path, presets))
        return nullptr;
    std::string error;
    std::optional<SoundFontView> view = SoundFontView::Open(path, presets, error);
    // Moved out of the optional onto the heap, because the handle must outlive this call;
    // CloseView is its owner's end.
    return view ? new SoundFontView(std::move(*view)) : nullptr;
}

int ReadView(void* buffer, fluid_long_long_t count, void* handle)
{
    return View(handle).Read(buffer, count) ? FLUID_OK : FLUID_FAILED;
}

int SeekView(void* handle, fluid_long_long_t offset, int origin)
{
    return View(handle).Seek(offset, origin) ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellView(void* handle)
{
    return View(handle).Tell();
}

int CloseView(void* handle)
{
    delete &View(handle);
    return FLUID_OK;
}

} // namespace

fluid_sfloader_t* NewSoundFontViewLoader(fluid_settings_t* settings)
{
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader)
        fluid_sfloader_set_callbacks(loader, OpenView, ReadView, SeekView, TellView, CloseView);
    return loader;
}
