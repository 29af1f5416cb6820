// Placeholder until the shell core lands.
int GameMain() { return 0; }
