#pragma once

#include "SolvarButtonLookAndFeel.h"
#include "SolvarComboLookAndFeel.h"

/** The two look-and-feels every editor window shares. Each is built on first use and
    lives until the module unloads; an editor detaches them from its components before
    it goes.
*/
SolvarButtonLookAndFeel& buttonLookAndFeel();
SolvarComboLookAndFeel& comboLookAndFeel();
