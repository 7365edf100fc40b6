#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>

// What a screen reader is told after a button changes the word list: one short sentence, such
// as "98 new words, 559 in the list".
//
// Qt's bridge to the desktop's accessibility bus passes on neither a layout change nor a reset
// of a list, and Qt has no announcement of its own here. So the sentence goes out in two ways
// the bridge does pass on: as the list's new description, and as this widget, a notification
// named by the sentence that shows itself anew, which readers speak as it appears. It takes no
// room and draws nothing: the window looks as before.
class ListStatus : public QWidget {
    Q_OBJECT
public:
    ListStatus(QWidget* list, QWidget* parent);

    // Tells the sentence, even when it is the same as last time.
    void Announce(const QString& sentence);

private:
    QWidget* m_list;
};

namespace halvane {

// "98 new words, 559 in the list"; "No new words; 559 in the list".
[[nodiscard]] QString BatchSentence(std::size_t added, std::size_t total);

// "List cleared, 559 words removed"; "The list is already empty".
[[nodiscard]] QString ClearSentence(std::size_t removed);

} // namespace halvane
