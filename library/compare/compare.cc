#include "library/compare/compare.h"
