#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "tepali_ui/theme/tepali_space.h"

class QAbstractButton;

namespace tepali {

/// The room at the left and right of a sale sheet's content.
inline constexpr int kSheetSide = Space::l + Space::xs;

/// A white band with a hairline along its bottom (a header) or its top (a footer).
class HairlineBand : public QWidget {
    Q_OBJECT
public:
    explicit HairlineBand(bool lineBelow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lineBelow;
};

/// The title row of the tab sheets: a large purple title, an optional grey line under it, and the
/// sheet's close button on the right (shown in the centred dialog only).
QWidget* sheetTitle(const QString& title, const std::optional<QString>& subtitle, bool wide,
                    QWidget** subtitleLabel = nullptr);

/// The white action bar at the foot of a sheet, its buttons pushed to both ends.
QWidget* sheetActions(const QList<QAbstractButton*>& buttons);

} // namespace tepali
