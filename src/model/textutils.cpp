#include "model/textutils.h"
