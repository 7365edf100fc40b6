/*
 * Gives Qt's accessibility a factory that picks an interface by class name. Qt asks for an
 * object's own class first and then for its base classes, so a null answer leaves the choice to a
 * later name or to Qt's own interfaces. Widgets that need just another role get a plain
 * QAccessibleWidget; the link and the word list get classes of their own. The factory must be in
 * place before Qt first makes a widget's interface, since Qt keeps the one it made.
 */
#include "ui/accessible_interfaces.h"

#include "ui/web_link_label.h"
#include "ui/word_list_accessible.h"
#include "ui/word_list_view.h"

#include <QAccessibleWidget>

namespace halvane {

namespace {

// A web link: named by its caption, described by its address, pressed to open it.
class WebLinkAccessible : public QAccessibleWidget {
public:
    explicit WebLinkAccessible(WebLinkLabel* link)
        : QAccessibleWidget(link, QAccessible::Link)
    {
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return Link()->text();
        case QAccessible::Description:
            return Link()->Address().toString();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction()) {
            // The same signal the label's keys emit, so whoever handles it serves keyboard and
            // screen reader alike.
            emit Link()->activated();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    // The unchecked cast holds because the constructor takes nothing but a WebLinkLabel.
    [[nodiscard]] WebLinkLabel* Link() const { return static_cast<WebLinkLabel*>(widget()); }
};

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
    if (className == QLatin1String("ListStatus")) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (className == QLatin1String("WebLinkLabel")) {
        if (auto* link = qobject_cast<WebLinkLabel*>(widget)) {
            return new WebLinkAccessible(link);
        }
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
    // A local static is initialised once, on the first call, so every widget's constructor may
    // call this.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace halvane
