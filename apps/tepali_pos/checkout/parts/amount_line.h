#pragma once

#include <optional>

#include <QWidget>

#include "tepali_ui/theme/tepali_tone.h"

class QLabel;

namespace tepali {

/// A label at the left and an amount at the right; `tone` colours both, else a muted label and a
/// dark amount.
class AmountLine : public QWidget {
    Q_OBJECT
public:
    explicit AmountLine(std::optional<Tone> tone = std::nullopt, QWidget* parent = nullptr);

    void showLine(const QString& label, const QString& amount);

private:
    QLabel* m_label;
    QLabel* m_amount;
};

} // namespace tepali
