#pragma once

#include <QWidget>

namespace tepali {

/// A white card with a hairline border, radius 16 and the soft shadow under it, for the cards that
/// head the cash screens. The shadow takes 8 pixels under the card: its children lie above them.
class RaisedCard : public QWidget {
    Q_OBJECT
public:
    explicit RaisedCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tepali
