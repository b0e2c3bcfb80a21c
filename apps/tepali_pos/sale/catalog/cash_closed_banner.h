#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tepali {

/// The banner shown while no cash session is open ("banner-caja-cerrada"). When the worker may open
/// the cash it invites to with "Abrir caja" ("abrir-caja"), beside the text from 520 pixels wide and
/// under it when narrower; otherwise it sends the worker to whoever may open it.
class CashClosedBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 520;

    explicit CashClosedBanner(bool mayOpenCash, QWidget* parent = nullptr);

    /// Whether the button stands beside the text.
    bool sideBySide() const;
    /// Takes the compact form of a short window: tighter padding and a smaller lock.
    void setCompact(bool compact);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    /// "Abrir caja" was tapped.
    void openCashAsked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Places the parts for `width` when `apply`; answers the height.
    int arrange(int width, bool apply) const;

    QWidget* m_icon;
    QLabel* m_text;
    QPushButton* m_open = nullptr;
    bool m_compact = false;
};

} // namespace tepali
