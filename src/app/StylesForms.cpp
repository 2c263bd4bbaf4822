#include "app/StylesForms.h"
