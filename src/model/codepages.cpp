#include "model/codepages.h"
