#pragma once

#include <QLabel>
#include <QString>

namespace tepali {

/// A notice box of the order dialogs: bold text in a rounded box, in the error colours (red text and
/// border on the light red tint) for a failure, else dark text on light grey with the outline border.
class OrderNotice : public QLabel {
    Q_OBJECT
public:
    OrderNotice(const QString& text, bool error, QWidget* parent = nullptr);

    bool isError() const { return m_error; }

private:
    bool m_error;
};

} // namespace tepali
