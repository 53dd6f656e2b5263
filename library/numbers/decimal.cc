#include "library/numbers/decimal.h"
