#include "ui/list_status.h"

#include "ui/accessible_interfaces.h"

#include <QAccessible>

namespace {

QString Words(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(count);
}

} // namespace

ListStatus::ListStatus(QWidget* list, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
{
    // Before it is named: the role is chosen when a reader first sees it.
    halvane::InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("ListStatus"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ListStatus::Announce(const QString& sentence)
{
    // Qt tells readers of each setting, also of the same text again.
    m_list->setAccessibleDescription(sentence);
    setAccessibleName(sentence);
    // A notification is spoken as it shows; this one stays shown, so it says it shows again.
    if (isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

namespace halvane {

QString BatchSentence(std::size_t added, std::size_t total)
{
    if (added == 0) {
        return QStringLiteral("No new words; %1 in the list").arg(total);
    }
    const QString fresh
        = added == 1 ? QStringLiteral("1 new word") : QStringLiteral("%1 new words").arg(added);
    return QStringLiteral("%1, %2 in the list").arg(fresh).arg(total);
}

QString ClearSentence(std::size_t removed)
{
    if (removed == 0) {
        return QStringLiteral("The list is already empty");
    }
    return QStringLiteral("List cleared, %1 removed").arg(Words(removed));
}

} // namespace halvane
