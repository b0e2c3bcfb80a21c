#pragma once

#include "tepali_ui/nav/nav_item.h"

namespace tepali {

/// The raised round "Ventas" button in the middle of the bottom bar, keyed as the home destination.
class TepaliHomeButton : public NavItem {
    Q_OBJECT
public:
    static constexpr int kCircle = 62;

    explicit TepaliHomeButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tepali
