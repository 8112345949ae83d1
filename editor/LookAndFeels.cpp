#include "LookAndFeels.h"

// Built on first use rather than while the module loads: at that point JUCE's own colour
// constants may not be initialised yet (their order against ours depends on the link),
// and a look-and-feel built then copies zeros for them.
SolvarButtonLookAndFeel& buttonLookAndFeel()
{
    static SolvarButtonLookAndFeel instance;
    return instance;
}

SolvarComboLookAndFeel& comboLookAndFeel()
{
    static SolvarComboLookAndFeel instance;
    return instance;
}
