#include "ui/NavAbout.h"
