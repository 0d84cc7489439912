#include "model/picjoblist.h"
