/*
 * Runs start-up as nested calls, so that the main window is destroyed before the application
 * object it depends on.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/font_warmup.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"

#include <memory>

void ShowAboutBox()
{
    const auto aboutBox = std::make_unique<TAboutBox>();
    aboutBox->setObjectName(QStringLiteral("AboutBox"));
    aboutBox->exec();
}

int RunStartup()
{
    ShowAboutBox();
    TForm1 form1;
    form1.show();
    return QApplication::exec();
}

int RunZhorWord(int argc, char** argv)
{
    // Declared first, so it is destroyed last: its thread is joined after the application object
    // has gone.
    const FontWarmup fonts;
    const Application application(argc, argv);
    return RunStartup();
}
