#include "app/EditTransposeForm.h"
