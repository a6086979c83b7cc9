#include "TMap.h"

const TMapNoValueTag gTMapNoValue = {0};
