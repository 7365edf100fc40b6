#include "ui/word_list_view.h"
