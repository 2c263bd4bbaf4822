#include "app/ID3PropertiesForm.h"
