#pragma once

#include <optional>

#include <QWidget>

#include "tepali_ui/theme/tepali_tone.h"

class QLabel;

namespace tepali {

/// A label at the left and an amount at the right; `tone` colours both, else a muted label and a
/// dark amount. With `removeKey`, a close button "Quitar descuento" so keyed ends the line.
class AmountLine : public QWidget {
    Q_OBJECT
public:
    explicit AmountLine(std::optional<Tone> tone = std::nullopt, const QString& removeKey = {},
                        QWidget* parent = nullptr);

    void showLine(const QString& label, const QString& amount);

Q_SIGNALS:
    void removeAsked();

private:
    QLabel* m_label;
    QLabel* m_amount;
};

} // namespace tepali
