#include "ui/rz_label.h"
