#pragma once

#include <QLabel>
#include <QUrl>

// A label that stands for a web address, its caption without the scheme. Tab reaches it, and
// Enter, Return or Space activate it, as a click does for its owner. A screen reader sees a link
// (role Link) named by its caption, with the address as its description and a Press action.
// How it looks and how the mouse works it are its owner's business.
class WebLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit WebLinkLabel(const QString& caption, QWidget* parent = nullptr);

    // "http://" and the caption.
    [[nodiscard]] QUrl Address() const;

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
