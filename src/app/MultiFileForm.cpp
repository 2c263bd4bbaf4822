#include "app/MultiFileForm.h"
