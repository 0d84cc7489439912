#include "model/filename.h"
