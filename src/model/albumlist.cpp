#include "model/albumlist.h"
