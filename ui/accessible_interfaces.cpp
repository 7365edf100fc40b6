#include "ui/accessible_interfaces.h"

#include "ui/word_list_accessible.h"
#include "ui/word_list_view.h"

#include <QAccessibleWidget>

namespace halvane {

namespace {

QAccessibleInterface* CreateInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("TForm1")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (className == QLatin1String("TRzLabel")) {
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    }
    if (className == QLatin1String("WordListView")) {
        if (auto* view = qobject_cast<WordListView*>(widget)) {
            return new WordListAccessible(view);
        }
    }
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace halvane
