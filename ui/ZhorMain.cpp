#include "ui/ZhorMain.h"
