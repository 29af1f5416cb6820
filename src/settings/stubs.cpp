// Placeholder until the settings overlay lands.
#include "settings/settings.h"
int Option() { return 0; }
