#pragma once

#include "SolvarButtonLookAndFeel.h"
#include "SolvarComboLookAndFeel.h"

/** The two look-and-feels every editor window shares, alive while the module is loaded.
    An editor detaches them from its components before it goes.
*/
extern SolvarButtonLookAndFeel buttonLookAndFeel;
extern SolvarComboLookAndFeel comboLookAndFeel;
