#include "ui/word_list_model.h"
