// Placeholder until the game lands.
#include "play/play.h"
int gamelogo = 0;
int LoadGame() { return 0; }
int PlayGame() { return 0; }
