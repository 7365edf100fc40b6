#include "app/startup.h"

#include "app/application.h"
#include "app/font_warmup.h"
#include "ui/NavAbout.h"
#include "ui/ZhorMain.h"

#include <QTimer>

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
    FontWarmup fonts;
    const Application application(argc, argv);
    // Waited for as the event loop first runs: the About box has then asked to be mapped, and its
    // first text is about to be laid out.
    QTimer::singleShot(0, &application, [&fonts] { fonts.WaitUntilLoaded(); });
    return RunStartup();
}
