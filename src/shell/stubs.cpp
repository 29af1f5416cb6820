// Temporary definitions for shell routines whose owners have not landed yet.
// Each owner deletes its block when the real routine lands; the file goes
// when it is empty.
#include "shell/shell.h"

