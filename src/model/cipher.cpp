#include "model/cipher.h"
