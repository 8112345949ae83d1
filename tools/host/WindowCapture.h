#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lyrandel::host
{

/** What is on screen in a top-level window, child windows of other programs and plug-ins
    included (a plug-in's editor draws into a native window of its own, which JUCE's
    component snapshots cannot see). Returns an invalid image where the platform offers
    no such capture (only X11 does here) or the window is not on screen.
*/
juce::Image captureWindowPixels (juce::Component& topLevelWindow);

/** Makes X errors non-fatal for the whole process, as a DAW does before it shows a plug-in's
    window: JUCE installs such a handler only in a JUCE application, and without one the first
    failed request of the host or of a plug-in (a window-manager property on a display without
    a window manager, say) ends the process. Does nothing elsewhere, or once done.
*/
void keepWindowSystemErrorsNonFatal();

} // namespace lyrandel::host
