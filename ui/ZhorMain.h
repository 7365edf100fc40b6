#pragma once

#include "ui/word_list_model.h"
#include "wordgen/random_source.h"
#include "wordgen/style.h"
#include "wordgen/word.h"
#include "wordlist/word_list.h"

#include <QWidget>

#include <cstddef>

class QFileDialog;
class ListStatus;
class QLabel;
class QPushButton;
class WordListView;

// Form1, the program's working window: three buttons that each add a batch of words of one
// style to the sorted list, and buttons to save and to clear it. It owns the word list, the save
// dialog and the program's one random source. Controls sit at fixed places and sizes.
//
// The save dialog is made when "Save List" is first pressed, so that the window opens quickly;
// until then the window only remembers the name it will propose.
//
// A handler's failure (a full list, a save that did not happen) is shown in the error report
// and the window goes on.
//
// Every change to the list is told to screen readers in a short sentence (ListStatus). Enter
// and keypad Enter press the focused button, as Space does.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Most words the list takes: the view's row limit, or less for tests.
    void SetListCapacity(std::size_t capacity);

    // The file name the save dialog proposes when it next opens.
    [[nodiscard]] QString ProposedFileName() const { return m_proposedName; }

public slots:
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Button2Click();
    void Button3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void MakeBatch(halvane::Style style);
    QFileDialog& SaveDialog();
    void CentreOnScreen();

    halvane::WordList m_words;
    WordListModel m_model{m_words};
    halvane::RandomSource m_source;
    bool m_placed = false;
    QString m_proposedName;

    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    WordListView* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    ListStatus* m_status = nullptr;
    QFileDialog* SaveDialog1 = nullptr; // made by SaveDialog()
};
