#include "app/startup.h"

#include "app/application.h"

int RunZhorWord(int argc, char** argv)
{
    Application application(argc, argv);
    return 0;
}
