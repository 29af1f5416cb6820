// Placeholder until the Online tab lands.
#include "online/online.h"
void OnlineSection(int, int, int) {}
