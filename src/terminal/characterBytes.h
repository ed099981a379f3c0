// Where the editor's older parts still look for the character bytes, until
// they move into rooms of their own.
#include "terminal/keys/characterBytes.h"
